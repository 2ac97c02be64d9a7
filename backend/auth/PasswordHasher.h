// Argon2id password hashes (libsodium crypto_pwhash_str): the stored string carries its own
// salt and limits, so hashes made with other limits still verify.
#pragma once

#include <memory>
#include <semaphore>
#include <string>

namespace backend {

enum class PasswordHashing {
    /// crypto_pwhash INTERACTIVE limits: 64 MiB, about 75 ms a hash. For every deployment.
    Interactive,
    /// The library's minimum limits, for tests only: a hash takes well under a millisecond and
    /// protects little.
    TestOnlyFast,
};

class PasswordHasher {
public:
    explicit PasswordHasher(PasswordHashing limits = PasswordHashing::Interactive);

    /// Throws std::runtime_error when the hash cannot be made (out of memory). Thread-safe.
    std::string hash(const std::string& password) const;
    bool verify(const std::string& storedHash, const std::string& password) const;
    /// A hash of a random password, for spending the same time on unknown user names.
    const std::string& decoyHash() const { return decoy_; }

private:
    unsigned long long opsLimit_;
    size_t memLimit_;
    std::string decoy_;
    // Each hash takes 64 MiB for its ~75 ms: with every HTTP worker hashing at once the
    // process could need gigabytes. At most one hash per core runs; the others wait their turn.
    std::unique_ptr<std::counting_semaphore<>> slots_;
};

} // namespace backend
