// The files of the web game, served by partyline-server --web DIR on the API's own origin.
// Read once at start-up into memory, each with its gzip form made then (not per request) and a
// content hash for revalidation. Look-ups are by exact path in that table, never through the
// file system, so no request can reach a file outside the folder.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class StaticSite {
public:
    struct File {
        std::string contentType;
        std::string body;
        /// Empty when gzip would not make the file smaller.
        std::string gzipBody;
        /// A strong validator: the same bytes give the same tag.
        std::string etag;
    };

    struct Answer {
        int status = 404;
        std::vector<std::pair<std::string, std::string>> headers;
        /// The body to send (empty for 304 and for HEAD, though Content-Length says its size).
        const std::string* body = nullptr;
    };

    /// Largest site read (all files together).
    static constexpr size_t kMaxBytes = 256u << 20;

    /// Reads every regular file under `dir` (symbolic links are not followed). None, with the
    /// reason in `error`, when the folder cannot be read, holds no index.html or is too large.
    static std::optional<StaticSite> load(const std::string& dir, std::string* error);

    /// The answer to a GET or HEAD of `target` (path and query); `acceptEncoding` and
    /// `ifNoneMatch` are the request's header values (empty when absent). 404 when no file has
    /// that path.
    Answer answer(std::string_view target, std::string_view acceptEncoding,
                  std::string_view ifNoneMatch) const;

    size_t fileCount() const { return files_.size(); }
    const File* find(std::string_view path) const;

private:
    std::map<std::string, File, std::less<>> files_;
};

} // namespace backend
