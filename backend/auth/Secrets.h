// Random identifiers and secrets, and the one-way hashes the service stores instead of them.
#pragma once

#include <string>
#include <string_view>

namespace backend {

class Secrets {
public:
    /// `length` characters of [0-9A-Za-z], uniformly random (object ids, user ids).
    static std::string randomId(size_t length = 16);
    /// 32 random bytes as unpadded base64url: session tokens and record write keys.
    static std::string randomToken();
    /// BLAKE2b-256 of `secret`, raw bytes. Tokens and write keys are random and long, so a
    /// fast hash is enough: what is stored cannot be turned back into a usable secret.
    static std::string hash(std::string_view secret);
    /// Compares in time that depends only on the lengths.
    static bool equal(std::string_view a, std::string_view b);
};

} // namespace backend
