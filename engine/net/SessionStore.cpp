/*
 * Keeps one session as a JSON file: `save` writes the token and user, `load` accepts them only
 * when all three texts are present, and `clear` deletes the file. With an empty path each of these
 * returns at once. Failures are logged and never passed on as errors.
 */
#include "engine/net/SessionStore.h"

#include "engine/core/Log.h"
#include "engine/net/PrivateFile.h"

#include <nlohmann/json.hpp>

namespace eng::net {

SessionStore::SessionStore(std::string path) : path_(std::move(path)) {}

std::optional<Session> SessionStore::load() const {
    if (path_.empty()) return std::nullopt;
    auto text = PrivateFile::read(path_);
    // Having nothing to read gives no warning; only text that was read but holds no full session
    // is reported.
    if (!text) return std::nullopt;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    // A missing or mistyped member becomes an empty text, so the single check for empty texts
    // below covers all these cases.
    auto textOf = [](const nlohmann::json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (j.is_object() && j.contains("user") && j["user"].is_object()) {
        Session s{textOf(j, "sessionToken"),
                  User{textOf(j["user"], "objectId"), textOf(j["user"], "userName")}};
        if (!s.token.empty() && !s.user.objectId.empty() && !s.user.userName.empty()) return s;
    }
    Log::warning("The saved log-in in " + path_ + " is damaged; starting logged out.");
    return std::nullopt;
}

void SessionStore::save(const Session& session) const {
    if (path_.empty()) return;
    nlohmann::json j = {
        {"sessionToken", session.token},
        {"user", {{"objectId", session.user.objectId}, {"userName", session.user.userName}}}};
    std::string error;
    if (!PrivateFile::write(path_, j.dump(), &error))
        Log::warning("Could not keep the log-in for the next start: " + error);
}

void SessionStore::clear() const {
    if (path_.empty()) return;
    if (!PrivateFile::remove(path_))
        Log::warning("Could not remove the saved log-in " + path_ +
                     "; it will be checked again "
                     "at the next start.");
}

} // namespace eng::net
