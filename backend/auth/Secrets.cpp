/*
 * Makes random ids and tokens, hashes secrets and compares them with libsodium, which is
 * initialised before anything is drawn or hashed.
 */
#include "backend/auth/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace backend {
namespace {

void ensureSodium() {
    // A static local is initialised once even when threads race here; a failure is remembered and
    // throws on later calls too.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

std::string Secrets::randomId(size_t length) {
    ensureSodium();
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string out(length, '0');
    // randombytes_uniform picks an index from 0 to 61 without the bias a plain remainder would
    // give.
    for (auto& c : out)
        c = alphabet[randombytes_uniform(62)];
    return out;
}

std::string Secrets::randomToken() {
    ensureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes make 43 characters without padding, and the length counts the closing NUL: 44.
    char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bytes, sizeof bytes);
    return text;
}

std::string Secrets::hash(std::string_view secret) {
    ensureSodium();
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), nullptr, 0);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

bool Secrets::equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace backend
