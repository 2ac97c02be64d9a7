// Player accounts: sign-up, log-in with a random session token, log-out, the user of a
// session. Passwords are kept only as Argon2id hashes and tokens only as hashes; repeated
// failed log-ins of one user name lock that name for a doubling time.
#pragma once

#include "backend/ServiceSettings.h"
#include "backend/auth/PasswordHasher.h"
#include "backend/storage/Store.h"
#include "engine/net/BackendClient.h"
#include "engine/net/Result.h"
#include "engine/net/SessionStore.h"

#include <optional>
#include <string>

namespace backend {

class AccountService {
public:
    AccountService(Store& store, const ServiceSettings& settings);

    /// Creates the account and logs it in.
    eng::net::Result<eng::net::Session> signUp(const std::string& userName,
                                               const std::string& password);
    eng::net::Result<eng::net::Session> logIn(const std::string& userName,
                                              const std::string& password);
    /// Ends the session; "session_invalid" when there is no such session.
    std::optional<eng::net::Error> logOut(const std::string& token);
    eng::net::Result<eng::net::User> sessionUser(const std::string& token);
    /// Drops expired sessions and forgotten log-in failures. Throws StoreError.
    void maintain();

    /// The message for a user name that breaks the rules (3 to 32 of A-Z a-z 0-9 _ - .).
    static std::optional<std::string> checkUserName(const std::string& userName);
    /// The message for a password that breaks the rules (8 to 128 characters, no control
    /// characters).
    static std::optional<std::string> checkPassword(const std::string& password);
    /// User names are unique regardless of letter case.
    static std::string nameKey(const std::string& userName);

private:
    eng::net::Result<eng::net::Session> signUpUnguarded(const std::string& userName,
                                                        const std::string& password);
    eng::net::Result<eng::net::Session> logInUnguarded(const std::string& userName,
                                                       const std::string& password);
    eng::net::Session openSession(const UserRow& user);
    int64_t now() const;
    void logError(const std::string& what, const std::exception& e) const;

    Store& store_;
    const ServiceSettings& settings_;
    PasswordHasher hasher_;
};

} // namespace backend
