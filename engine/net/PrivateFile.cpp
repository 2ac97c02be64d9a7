/*
 * Reads a file whole, and replaces one by filling a temporary beside it and renaming that over the
 * target. The temporary is restricted to its owner before the first byte goes in and flushed
 * before the rename, so the path itself never shows half-written contents.
 */
#include "engine/net/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::net {

std::optional<std::string> PrivateFile::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool PrivateFile::write(const std::string& path, const std::string& contents, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + path + ": " + std::strerror(errno);
        return false;
    };
    const std::string tmp = path + ".tmp";
    // O_EXCL is not used: a stale temporary from a crash is simply replaced.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create");
    // The mode of open() only applies to new files; a leftover temporary keeps its own.
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot restrict");
    }
    // One write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round starts
    // at 4096 with 5904 left.
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write");
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot write");
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot replace");
    }
    return true;
}

// A file that was never there counts as removed.
bool PrivateFile::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace eng::net
