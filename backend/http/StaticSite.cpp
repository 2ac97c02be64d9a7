/*
 * Reads a folder into memory once and then answers requests from that table alone. load walks the
 * folder, and for a regular file it keeps the bytes, a content type from the extension, a tag
 * hashed from the bytes and, where it saves enough, a gzip form; an unreadable file or too large a
 * total refuses the whole site. answer cuts the query off the target, looks the path up and picks
 * 404, 304 or 200 with the plain or gzip body. An answer points into the table, so the site must
 * outlive it.
 */
#include "backend/http/StaticSite.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace backend {
namespace {

namespace fs = std::filesystem;

// The match is exact and case-sensitive on the last extension: app.data.js counts as .js, while
// PAGE.HTML falls back to octet-stream.
std::string contentTypeFor(const fs::path& p) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".otf", "font/otf"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
        {".webmanifest", "application/manifest+json"},
    };
    auto it = types.find(p.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

std::string gzip(const std::string& in) {
    z_stream z{};
    // 15 window bits + 16: a gzip header and trailer, as Content-Encoding: gzip wants.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives room for the worst case, so one deflate call with Z_FINISH can end the
    // stream; an empty result means failure, and load then keeps just the plain body. The uInt
    // sizes hold because load stops at kMaxBytes before it calls here.
    std::string out(deflateBound(&z, uLong(in.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}

std::string etagOf(const std::string& body) {
    // FNV-1a over the bytes: stable across restarts, so a browser's copy stays valid.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : body) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // The quotes belong to the tag and the size follows in hex, so 26 bytes end in -1a. With sizes
    // capped at 256 MiB the text needs at most 28 bytes with its terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "\"%016llx-%zx\"", static_cast<unsigned long long>(h),
                  body.size());
    return buf;
}

bool acceptsGzip(std::string_view acceptEncoding) {
    // "gzip" (or "*") listed and not refused with q=0.
    size_t at = 0;
    // With "deflate, gzip;q=0.5" the second item has its blank cut and 0.5 > 0 accepts it;
    // "gzip;q=0" alone is refused, and an empty header gives one empty item and false.
    while (at <= acceptEncoding.size()) {
        size_t end = acceptEncoding.find(',', at);
        if (end == std::string_view::npos) end = acceptEncoding.size();
        std::string item(acceptEncoding.substr(at, end - at));
        item.erase(0, item.find_first_not_of(" \t"));
        if (item.rfind("gzip", 0) == 0 || item.rfind("*", 0) == 0) {
            const size_t q = item.find("q=");
            if (q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0)
                return true;
        }
        at = end + 1;
    }
    return false;
}

} // namespace

std::optional<StaticSite> StaticSite::load(const std::string& dir, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "web folder '" + dir + "': " + why;
        return std::nullopt;
    };
    std::error_code ec;
    const fs::path root = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(root, ec)) return fail("not a readable folder");
    StaticSite site;
    size_t total = 0;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
    if (ec) return fail(ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) return fail(ec.message());
        const fs::directory_entry& e = *it;
        // Symbolic links could lead out of the folder: only what is really in it is served.
        if (e.is_symlink(ec) || !e.is_regular_file(ec)) continue;
        const fs::path rel = fs::relative(e.path(), root, ec);
        if (ec) return fail(ec.message());
        const std::string name = rel.filename().string();
        if (!name.empty() && name.front() == '.') continue; // no dot files
        std::ifstream f(e.path(), std::ios::binary);
        std::ostringstream buf;
        buf << f.rdbuf();
        if (!f && !f.eof()) return fail("cannot read " + rel.generic_string());
        File file;
        file.body = buf.str();
        total += file.body.size();
        if (total > kMaxBytes)
            return fail("larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
        file.contentType = contentTypeFor(rel);
        file.etag = etagOf(file.body);
        std::string z = gzip(file.body);
        // The gzip form must save more than 64 bytes: 1000 bytes packed to 930 are kept (994 <
        // 1000), packed to 940 they are not.
        if (!z.empty() && z.size() + 64 < file.body.size()) file.gzipBody = std::move(z);
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap in std::string's copy of a one-character literal that cannot
// happen (a false -Wrestrict, GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        // generic_string uses forward slashes on any platform, so the key has the form of a
        // request path, such as /js/app.js.
        site.files_.emplace("/" + rel.generic_string(), std::move(file));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    if (!site.find("/index.html")) return fail("holds no index.html");
    return site;
}

const StaticSite::File* StaticSite::find(std::string_view path) const {
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
}

StaticSite::Answer StaticSite::answer(std::string_view target, std::string_view acceptEncoding,
                                      std::string_view ifNoneMatch) const {
    Answer a;
    // /?x=1 becomes / and so index.html; nothing is percent-decoded here, so an escaped name has
    // to match a key as it stands.
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path == "/") path = "/index.html";
    const File* f = find(path);
    if (!f) return a;
    // Pages that run threads need cross-origin isolation; nothing of the site comes from
    // elsewhere, so the strict form costs nothing.
    a.headers = {{"Content-Type", f->contentType},
                 {"Cache-Control", "no-cache"},
                 {"ETag", f->etag},
                 {"Vary", "Accept-Encoding"},
                 {"X-Content-Type-Options", "nosniff"},
                 {"Cross-Origin-Opener-Policy", "same-origin"},
                 {"Cross-Origin-Embedder-Policy", "require-corp"},
                 {"Cross-Origin-Resource-Policy", "same-origin"}};
    // A substring search copes with a list of tags and a W/ prefix; the quotes inside the tag keep
    // a part of a longer one from matching. The headers are already set, so a 304 carries them
    // too.
    if (!ifNoneMatch.empty() && ifNoneMatch.find(f->etag) != std::string_view::npos) {
        a.status = 304;
        return a;
    }
    a.status = 200;
    if (!f->gzipBody.empty() && acceptsGzip(acceptEncoding)) {
        a.headers.emplace_back("Content-Encoding", "gzip");
        a.body = &f->gzipBody;
    } else {
        a.body = &f->body;
    }
    return a;
}

} // namespace backend
