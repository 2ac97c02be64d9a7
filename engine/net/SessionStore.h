// The client's log-in, kept in a file in the data folder so that it outlives scenes and restarts
// of the game: the session token and the user, never the password.
#pragma once

#include "engine/net/BackendClient.h"

#include <optional>
#include <string>

namespace eng::net {

struct Session {
    std::string token;
    User user;
};

class SessionStore {
public:
    /// `path` of the file; empty keeps the session in memory only.
    explicit SessionStore(std::string path);

    /// Reads the file; a missing or unreadable file means no session (the latter is logged).
    std::optional<Session> load() const;
    /// Writes the file (owner-only). Failures are logged: the session still holds in memory.
    void save(const Session& session) const;
    void clear() const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace eng::net
