// Small files that only the owner may read: the client's session token and record write keys.
#pragma once

#include <optional>
#include <string>

namespace eng::net {

class PrivateFile {
public:
    /// The whole file, or none when it does not exist or cannot be read.
    static std::optional<std::string> read(const std::string& path);
    /// Replaces the file atomically (a temporary beside it, then a rename) with owner-only
    /// permissions (0600), also when an older copy had wider ones. False on failure, with the
    /// reason in `error`.
    static bool write(const std::string& path, const std::string& contents, std::string* error);
    /// Removes the file; true when it is gone afterwards.
    static bool remove(const std::string& path);
};

} // namespace eng::net
