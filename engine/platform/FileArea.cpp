#include "engine/platform/FileArea.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

std::string& configuredDirectory() {
    static std::string dir;
    return dir;
}

std::string describe(const std::string& what, const std::string& path, int err) {
    return what + " '" + path + "': " + std::strerror(err);
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Closes on every path out of a function; close errors that matter are checked explicitly.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

bool writeFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool syncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

std::string parentOf(const std::string& path) {
    std::filesystem::path p(path);
    std::string parent = p.parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

} // namespace

void FileArea::setDirectory(std::string dir) {
    configuredDirectory() = std::move(dir);
}

std::string FileArea::directory() {
    const std::string& dir = configuredDirectory();
    return dir.empty() ? defaultDirectory() : dir;
}

std::string FileArea::defaultDirectory() {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return join(xdg, "partyline");
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return join(join(home, ".local/share"), "partyline");
    // No home at all (a bare service account): the working folder is the only place left.
    return "partyline-data";
}

std::string FileArea::join(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    if (name.empty()) return std::string(dir);
    if (name.front() == '/') return std::string(name);
    std::string out(dir);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string FileArea::path(std::string_view name) {
    return join(directory(), name);
}

bool FileArea::exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool FileArea::createDirectories(const std::string& dir, std::string* error) {
    // The data folder holds progress, the session token and the local board's password hashes:
    // folders made for it are the owner's alone. Folders that exist keep their mode.
    std::filesystem::path target(dir);
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path p = target; !p.empty(); p = p.parent_path()) {
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) break;
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            setError(error, describe("cannot create folder", dir, errno));
            return false;
        }
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        setError(error, "cannot create folder '" + dir + "': " +
                            (::stat(dir.c_str(), &st) == 0 ? "a file is in the way"
                                                           : std::strerror(errno)));
        return false;
    }
    return true;
}

bool FileArea::readAll(const std::string& path, std::vector<uint8_t>& out, std::string* error,
                       size_t maxBytes) {
    out.clear();
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        setError(error, describe("cannot open", path, errno));
        return false;
    }
    struct stat st;
    if (::fstat(f.fd, &st) != 0) {
        setError(error, describe("cannot read", path, errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, "cannot read '" + path + "': not a regular file");
        return false;
    }
    auto tooLarge = [&] {
        setError(error, "cannot read '" + path + "': larger than the " + std::to_string(maxBytes) +
                            " bytes allowed");
        return false;
    };
    if (uint64_t(st.st_size) > maxBytes) return tooLarge();

    // The size is only a hint: read to the end, so a file that changes meanwhile still reads
    // whole (or fails clearly), never half.
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(st.st_size));
    uint8_t chunk[16384];
    for (;;) {
        ssize_t n = ::read(f.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, describe("cannot read", path, errno));
            return false;
        }
        if (n == 0) break;
        if (size_t(n) > maxBytes - bytes.size()) return tooLarge();
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    out = std::move(bytes);
    return true;
}

bool FileArea::writeAtomic(const std::string& path, std::span<const uint8_t> bytes,
                           std::string* error) {
    const std::string dir = parentOf(path);
    if (!createDirectories(dir, error)) return false;

    // A unique temporary name per writer: two writers of the same file never share one, so the
    // file that wins the rename is always somebody's complete write.
    std::string tmp = path + ".tmp-XXXXXX";
    Fd f{::mkostemp(tmp.data(), O_CLOEXEC)};
    if (f.fd < 0) {
        setError(error, describe("cannot create a temporary file for", path, errno));
        return false;
    }
    auto fail = [&](const std::string& what, int err) {
        setError(error, describe(what, path, err));
        if (f.fd >= 0) ::close(f.release());
        ::unlink(tmp.c_str());
        return false;
    };
    if (!writeFully(f.fd, bytes.data(), bytes.size())) return fail("cannot write", errno);
    if (!syncFd(f.fd)) return fail("cannot flush", errno);
    if (::close(f.release()) != 0) return fail("cannot write", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);

    // The rename itself lives in the folder: flush it too, or a power loss may bring back the
    // old file (or, on a first save, none).
    // The new file is in place by now, so a folder that cannot be flushed (some file systems
    // refuse) is worth a warning, not a failed write.
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0 || !syncFd(d.fd))
        Log::warning(describe("cannot flush the folder of", path, errno));
    return true;
}

bool FileArea::remove(const std::string& path, std::string* error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    setError(error, describe("cannot delete", path, errno));
    return false;
}

bool FileArea::keepAside(const std::string& path, std::string* keptAs, std::string* error) {
    constexpr int kMaxCopies = 1000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::string aside = path + ".damaged";
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap in std::string's copy of a one-character literal that cannot
// happen (a false -Wrestrict, GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        if (n > 1) aside += "-" + std::to_string(n);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        // Never over another copy: renameat2 refuses a taken name atomically; where the file
        // system does not offer that, a look first is the next best thing.
#ifdef RENAME_NOREPLACE
        int rc = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
#else
        // The browser's file system has no renameat2.
        int rc = -1;
        errno = ENOSYS;
#endif
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            if (exists(aside)) {
                errno = EEXIST;
            } else {
                rc = ::rename(path.c_str(), aside.c_str());
            }
        }
        if (rc == 0) {
            if (keptAs) *keptAs = aside;
            return true;
        }
        if (errno != EEXIST) {
            setError(error, describe("cannot move aside", path, errno));
            return false;
        }
    }
    setError(error, "cannot move aside '" + path + "': " + std::to_string(kMaxCopies) +
                        " damaged copies are there already");
    return false;
}

int FileArea::removeStaleTemporaries(int minAgeSeconds) {
    const std::string dir = directory();
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return 0; // no folder yet: nothing was ever written
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // writeAtomic's names: the target's, ".tmp-" and the six characters mkostemp chose.
        const size_t at = name.rfind(".tmp-");
        if (at == std::string::npos || at == 0 || name.size() != at + 5 + 6) continue;
        if (!entry.is_regular_file(ec)) continue;
        auto written = entry.last_write_time(ec);
        if (ec || now - written < std::chrono::seconds(minAgeSeconds)) continue;
        if (::unlink(entry.path().c_str()) == 0) {
            Log::info("removed '" + entry.path().string() + "', left by a save that never ended");
            ++removed;
        }
    }
    return removed;
}

} // namespace eng
