/*
 * Hashes and checks passwords with Argon2id, each call holding a slot so that only a limited
 * number run at once.
 */
#include "backend/auth/PasswordHasher.h"

#include "backend/auth/Secrets.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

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
    // hardware_concurrency() may return 0 when the count is unknown; two slots are the least.
    const auto cores = std::max<std::ptrdiff_t>(2, std::thread::hardware_concurrency());
    // Has to exist before the next line, since hash() takes a slot.
    slots_ = std::make_unique<std::counting_semaphore<>>(cores);
    decoy_ = hash(Secrets::randomToken());
}

namespace {

struct Slot {
    std::counting_semaphore<>& s;
    explicit Slot(std::counting_semaphore<>& sem) : s(sem) { s.acquire(); }
    ~Slot() { s.release(); }
};

} // namespace

std::string PasswordHasher::hash(const std::string& password) const {
    char out[crypto_pwhash_STRBYTES];
    Slot slot(*slots_);
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool PasswordHasher::verify(const std::string& storedHash, const std::string& password) const {
    // Checking costs as much memory as hashing did, so it waits for a slot too.
    Slot slot(*slots_);
    // Salt and limits come from storedHash, not from the members; a malformed string gives false
    // just like a wrong password.
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

} // namespace backend
