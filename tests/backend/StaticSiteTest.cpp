// The web game's files as partyline-server --web serves them.
#include "backend/http/StaticSite.h"
#include "RawHttp.h"
#include "ServiceTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using backend::StaticSite;

// Makes the missing parent folders as well. The stream is a temporary that closes at the end of
// its statement, so the file is complete before a site is loaded from it.
void write(const std::string& path, const std::string& body) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << body;
}

std::string gunzip(const std::string& in) {
    z_stream z{};
    // 15 is zlib's largest window, and the added 16 makes it accept the gzip format only, so a
    // bare zlib stream would fail here.
    EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    // 1 MiB is ample for a page of about 4000 bytes. Output that did not fit would not reach
    // Z_STREAM_END and would fail the check below.
    std::string out(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// A header that is not there and one with an empty value both give "", which is how the tests
// check that none was sent. Names are compared with their case.
std::string header(const StaticSite::Answer& a, const std::string& name) {
    for (const auto& [k, v] : a.headers)
        if (k == name) return v;
    return "";
}

struct Site : ::testing::Test {
    // Declared first because `secret` is built from it, and members are initialised in the order
    // of their declaration.
    testsupport::TempFolder dir;
    std::string secret = dir.file("outside.txt");
    // The long run of spaces packs very well, so the gzip test can count on a smaller body.
    std::string page = "<!doctype html><title>Partyline</title>" + std::string(4000, ' ');

    // Lays out the folder and loads it: files to serve, a hidden one, and a link leading to a file
    // beside the folder. Call it once in a test, because create_symlink throws when the link is
    // already there. A failed load gives an empty optional, so callers assert before using it.
    std::optional<StaticSite> load() {
        write(dir.file("site/index.html"), page);
        write(dir.file("site/partyline.wasm"), std::string(3000, '\1'));
        write(dir.file("site/fonts/tiny.otf"), "x");
        write(dir.file("site/.hidden"), "not for anyone");
        write(secret, "a secret outside the site");
        fs::create_symlink(secret, dir.file("site/link.txt"));
        std::string error;
        auto site = StaticSite::load(dir.file("site"), &error);
        EXPECT_TRUE(site) << error;
        return site;
    }
};

TEST_F(Site, ServesItsFilesWithTheirTypesAndIsolationHeaders) {
    auto site = load();
    ASSERT_TRUE(site);
    struct Case {
        const char* target;
        int status;
        const char* type;
    } cases[] = {
        {"/", 200, "text/html; charset=utf-8"},
        {"/index.html?v=3", 200, "text/html; charset=utf-8"},
        {"/partyline.wasm", 200, "application/wasm"},
        {"/fonts/tiny.otf", 200, "font/otf"},
        // Nothing outside the folder, hidden or reached through a link is ever served.
        {"/link.txt", 404, ""},
        {"/.hidden", 404, ""},
        {"/../outside.txt", 404, ""},
        {"/fonts/../index.html", 404, ""},
        {"/%2e%2e/outside.txt", 404, ""},
        {"/missing.js", 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The two empty arguments stand for a client that names no encoding it takes and holds no
        // earlier copy.
        auto a = site->answer(c.target, "", "");
        EXPECT_EQ(a.status, c.status);
        // For a refusal only the status counts, which is why those cases leave the type empty.
        if (c.status != 200) continue;
        EXPECT_EQ(header(a, "Content-Type"), c.type);
        EXPECT_EQ(header(a, "Cross-Origin-Opener-Policy"), "same-origin");
        EXPECT_EQ(header(a, "Cross-Origin-Embedder-Policy"), "require-corp");
        // no-cache lets a browser keep the file but makes it ask before each use, and the ETag is
        // what it asks with.
        EXPECT_EQ(header(a, "Cache-Control"), "no-cache");
        EXPECT_FALSE(header(a, "ETag").empty());
    }
}

TEST_F(Site, GzipIsMadeOnceAndSentOnlyToClientsThatTakeIt) {
    auto site = load();
    ASSERT_TRUE(site);
    // A weight of 0.5 still accepts gzip, and `*` accepts any encoding.
    for (const char* accept : {"gzip", "br, gzip;q=0.5", "*"}) {
        SCOPED_TRACE(accept);
        auto a = site->answer("/", accept, "");
        ASSERT_EQ(a.status, 200);
        EXPECT_EQ(header(a, "Content-Encoding"), "gzip");
        EXPECT_LT(a.body->size(), page.size());
        EXPECT_EQ(gunzip(*a.body), page);
    }
    // `gzip;q=0` names gzip only to refuse it, so looking for the word in the header would not be
    // enough.
    for (const char* accept : {"", "br", "gzip;q=0", "identity"}) {
        SCOPED_TRACE(accept);
        auto a = site->answer("/", accept, "");
        EXPECT_EQ(header(a, "Content-Encoding"), "");
        EXPECT_EQ(*a.body, page);
    }
    // A tiny file is never worth compressing.
    EXPECT_EQ(header(site->answer("/fonts/tiny.otf", "gzip", ""), "Content-Encoding"), "");
}

TEST_F(Site, ARevalidatedFileIsNotSentAgainUntilItChanges) {
    auto site = load();
    ASSERT_TRUE(site);
    const std::string tag = header(site->answer("/partyline.wasm", "", ""), "ETag");
    // The tag goes back exactly as it came, and 304 tells the client that its copy is still good.
    // The tag that does not match on the next line gets the whole file again.
    EXPECT_EQ(site->answer("/partyline.wasm", "", tag).status, 304);
    EXPECT_EQ(site->answer("/partyline.wasm", "", "\"other\"").status, 200);

    // Again 3000 bytes, only with another value, so a tag made from the size alone would not
    // change and the test would fail.
    write(dir.file("site/partyline.wasm"), std::string(3000, '\2'));
    std::string error;
    // Loaded directly, because the fixture's load() would write the first content back.
    auto reloaded = StaticSite::load(dir.file("site"), &error);
    ASSERT_TRUE(reloaded) << error;
    EXPECT_NE(header(reloaded->answer("/partyline.wasm", "", ""), "ETag"), tag);
    EXPECT_EQ(reloaded->answer("/partyline.wasm", "", tag).status, 200);
}

TEST(StaticSiteLoad, AFolderWithoutAPageOrThatCannotBeReadIsRefused) {
    testsupport::TempFolder dir;
    std::string error;
    EXPECT_FALSE(StaticSite::load(dir.file("nothing-here"), &error));
    EXPECT_NE(error.find("not a readable folder"), std::string::npos) << error;
    // Now the folder exists and holds a file, so the missing index.html is the one reason left to
    // refuse it.
    write(dir.file("site/app.js"), "1");
    EXPECT_FALSE(StaticSite::load(dir.file("site"), &error));
    EXPECT_NE(error.find("index.html"), std::string::npos) << error;
}

} // namespace

namespace {

// The page and the API on one origin: the files need no key and leave the API as it was.
TEST(ServedSite, TheServerAnswersPageFilesBesideTheApi) {
    testsupport::TempFolder dir;
    write(dir.file("site/index.html"), "<!doctype html>" + std::string(2000, ' '));
    write(dir.file("site/partyline.wasm"), std::string(100, '\1'));
    backend::test::TestDatabase db(backend::test::StoreKind::Sqlite);
    auto settings = backend::test::testApiSettings();
    settings.webDir = dir.file("site");
    backend::test::TestServer server(db, settings);
    // One connection carries all five requests in turn, so an answer with a wrong length would
    // spoil the one after it.
    backend::test::RawConnection conn(server.port());
    ASSERT_TRUE(conn.ok());
    struct Case {
        const char* request;
        int status;
        const char* type;
    } cases[] = {
        {"GET / HTTP/1.1", 200, "text/html; charset=utf-8"},
        {"GET /partyline.wasm HTTP/1.1", 200, "application/wasm"},
        {"GET /nothing.js HTTP/1.1", 404, "application/json"},
        // The API keeps asking for its key.
        {"GET /v1/sessions/current HTTP/1.1", 401, "application/json"},
        {"GET /health HTTP/1.1", 200, "application/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Host is the only header sent. No request carries a key, so the page files must do
        // without one while the session call is answered with 401.
        ASSERT_TRUE(conn.send(backend::test::rawRequest(c.request, {"Host: 127.0.0.1"})));
        auto a = conn.read();
        // Without an answer the later reads would be out of step with their requests, so the test
        // ends here.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->status, c.status);
        EXPECT_EQ(a->header("Content-Type"), c.type);
        // /health answers 200 as well, so the type is what tells a page file from the API.
        if (c.status == 200 && std::string(c.type) != "application/json") {
            EXPECT_EQ(a->header("Cross-Origin-Embedder-Policy"), "require-corp");
        }
    }
}

TEST(ServedSite, AWebFolderThatCannotBeServedStopsTheStart) {
    testsupport::TempFolder dir;
    backend::test::TestDatabase db(backend::test::StoreKind::Sqlite);
    auto settings = backend::test::testApiSettings();
    settings.webDir = dir.file("no-such-site");
    backend::Service service(db.open(), backend::test::testServiceSettings());
    // Built by hand because TestServer throws when the start fails, and this test wants to see the
    // returned false and the message.
    backend::ApiServer api(service, settings);
    std::string error;
    EXPECT_FALSE(api.start(&error));
    // The message has to name the folder, so that whoever set it can tell which setting was
    // refused.
    EXPECT_NE(error.find("no-such-site"), std::string::npos) << error;
}

} // namespace
