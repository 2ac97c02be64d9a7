#include "backend/AccountService.h"

#include "backend/ServiceErrors.h"
#include "backend/auth/Secrets.h"

#include <algorithm>
#include <chrono>

namespace backend {

using eng::net::Error;
using eng::net::Result;
using eng::net::Session;
using eng::net::User;

namespace {

Error wrongCredentials() {
    return errors::make(401, "login_failed", "Wrong user name or password.");
}

} // namespace

AccountService::AccountService(Store& store, const ServiceSettings& settings)
    : store_(store), settings_(settings), hasher_(settings.passwordHashing) {}

int64_t AccountService::now() const {
    if (settings_.clock) return settings_.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void AccountService::logError(const std::string& what, const std::exception& e) const {
    if (settings_.log) settings_.log(eng::LogLevel::Error, what + " failed: " + e.what());
}

std::optional<std::string> AccountService::checkUserName(const std::string& name) {
    if (name.size() < 3 || name.size() > 32) return "A user name needs 3 to 32 characters.";
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok)
            return "A user name may only contain the letters A-Z and a-z, digits, '_', '-' "
                   "and '.'.";
    }
    return std::nullopt;
}

std::optional<std::string> AccountService::checkPassword(const std::string& password) {
    auto len = utf8Length(password);
    if (!len) return "A password must be valid UTF-8 text.";
    if (*len < 8) return "A password needs at least 8 characters.";
    if (*len > 128) return "A password may have at most 128 characters.";
    // C0 controls and DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F in valid
    // UTF-8), which some systems take for line breaks.
    for (size_t i = 0; i < password.size(); ++i) {
        const auto c = static_cast<unsigned char>(password[i]);
        const bool c1 = c == 0xC2 && i + 1 < password.size() &&
                        static_cast<unsigned char>(password[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) return "A password may not contain control characters.";
    }
    return std::nullopt;
}

std::string AccountService::nameKey(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return key;
}

Session AccountService::openSession(const UserRow& user) {
    Session s{Secrets::randomToken(), User{user.userId, user.userName}};
    const int64_t t = now();
    store_.createSession(Secrets::hash(s.token), user.userId, t, t + settings_.sessionLifetimeMs);
    return s;
}

Result<Session> AccountService::signUp(const std::string& userName, const std::string& password) {
    try {
        return signUpUnguarded(userName, password);
    } catch (const std::exception& e) {
        logError("A sign-up", e);
        return errors::internal();
    }
}

Result<Session> AccountService::signUpUnguarded(const std::string& userName,
                                                const std::string& password) {
    if (auto m = checkUserName(userName)) return errors::make(400, "invalid_user_name", *m);
    if (auto m = checkPassword(password)) return errors::make(400, "invalid_password", *m);
    const std::string key = nameKey(userName);
    if (store_.userByNameKey(key))
        return errors::make(409, "user_name_taken",
                            "The user name \"" + userName + "\" is already taken.");
    auto user =
        store_.createUser(Secrets::randomId(), userName, key, hasher_.hash(password), now());
    // Someone else took the name between the check and the insert.
    if (!user)
        return errors::make(409, "user_name_taken",
                            "The user name \"" + userName + "\" is already taken.");
    return openSession(*user);
}

Result<Session> AccountService::logIn(const std::string& userName, const std::string& password) {
    try {
        return logInUnguarded(userName, password);
    } catch (const std::exception& e) {
        logError("A log-in", e);
        return errors::internal();
    }
}

Result<Session> AccountService::logInUnguarded(const std::string& userName,
                                               const std::string& password) {
    // A name that breaks the rules cannot have an account.
    if (checkUserName(userName)) return wrongCredentials();
    const std::string key = nameKey(userName);
    const int64_t t = now();
    const auto& policy = settings_.loginThrottle;
    // The attempt counts as a failure before its password is checked, in the same step as the
    // lock check: log-ins sent at once then cannot all pass one unlocked moment. A right
    // password clears the count again.
    // Locks are stored as wall-clock times, shared by processes and kept across restarts. A
    // clock set back after the last failure must not stretch a lock: its times move back with
    // the clock, so it keeps its own length (and never exceeds the longest lock).
    LoginThrottleState st; // what this attempt found, with its times moved back if need be
    store_.changeLoginThrottle(
        key, [&](const LoginThrottleState& stored) -> std::optional<LoginThrottleState> {
            LoginThrottleState& before = st;
            before = stored;
            if (before.lastFailureMs > t) {
                const int64_t back = before.lastFailureMs - t;
                before.lastFailureMs = t;
                before.lockedUntilMs = std::min(before.lockedUntilMs - back, t + policy.maxDelayMs);
            }
            if (before.lockedUntilMs > t) {
                if (before.lastFailureMs == stored.lastFailureMs) return std::nullopt;
                return before;
            }
            LoginThrottleState next;
            next.failures =
                (t - before.lastFailureMs > policy.forgetAfterMs) ? 1 : before.failures + 1;
            next.lastFailureMs = t;
            const int over = next.failures - policy.freeFailures;
            if (over >= 0) {
                int64_t delay = policy.firstDelayMs << std::min(over, 30);
                next.lockedUntilMs = t + std::min(delay, policy.maxDelayMs);
            }
            return next;
        });
    if (st.lockedUntilMs > t) {
        const int64_t wait = (st.lockedUntilMs - t + 999) / 1000;
        return errors::make(429, "login_throttled",
                            "Too many failed log-ins for this user name. Try again in " +
                                std::to_string(wait) + (wait == 1 ? " second." : " seconds."));
    }
    auto user = store_.userByNameKey(key);
    bool ok;
    if (user) {
        ok = hasher_.verify(user->passwordHash, password);
    } else {
        // Same work as for a real account, so the answer's timing does not tell names apart.
        hasher_.verify(hasher_.decoyHash(), password);
        ok = false;
    }
    if (!ok) return wrongCredentials();
    store_.clearLoginThrottle(key);
    return openSession(*user);
}

std::optional<Error> AccountService::logOut(const std::string& token) {
    try {
        if (token.empty() || !store_.deleteSession(Secrets::hash(token)))
            return errors::sessionInvalid();
        return std::nullopt;
    } catch (const std::exception& e) {
        logError("A log-out", e);
        return errors::internal();
    }
}

Result<User> AccountService::sessionUser(const std::string& token) {
    try {
        if (token.empty()) return errors::sessionInvalid();
        auto user = store_.sessionUser(Secrets::hash(token), now());
        if (!user) return errors::sessionInvalid();
        return User{user->userId, user->userName};
    } catch (const std::exception& e) {
        logError("A session check", e);
        return errors::internal();
    }
}

void AccountService::maintain() {
    const int64_t t = now();
    store_.pruneExpired(t, t - settings_.loginThrottle.forgetAfterMs);
}

} // namespace backend
