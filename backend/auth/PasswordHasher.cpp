#include "backend/auth/PasswordHasher.h"

#include "backend/auth/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace backend {

PasswordHasher::PasswordHasher(PasswordHashing limits) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (limits == PasswordHashing::Interactive) {
        opsLimit_ = crypto_pwhash_OPSLIMIT_INTERACTIVE;
        memLimit_ = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    } else {
        opsLimit_ = crypto_pwhash_OPSLIMIT_MIN;
        memLimit_ = crypto_pwhash_MEMLIMIT_MIN;
    }
    decoy_ = hash(Secrets::randomToken());
}

std::string PasswordHasher::hash(const std::string& password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool PasswordHasher::verify(const std::string& storedHash, const std::string& password) const {
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

} // namespace backend
