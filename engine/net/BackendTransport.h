// The blocking half of a backend client: one call in, its outcome out. AsyncBackendClient runs
// these on its worker threads; `worker` tells which one, so that an implementation can keep one
// connection per worker. Implementations must allow calls from different workers at once.
#pragma once

#include "engine/net/BackendClient.h"
#include "engine/net/SessionStore.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace eng::net {

class BackendTransport {
public:
    virtual ~BackendTransport() = default;

    virtual Result<std::vector<Record>> find(size_t worker, const FindQuery& query) = 0;
    virtual Result<int64_t> count(size_t worker, const CountQuery& query) = 0;
    /// `record.writeKey` is the key to present when the record has an id.
    virtual Result<Record> save(size_t worker, const Record& record) = 0;
    virtual Result<Session> signUp(size_t worker, const std::string& userName,
                                   const std::string& password) = 0;
    virtual Result<Session> logIn(size_t worker, const std::string& userName,
                                  const std::string& password) = 0;
    virtual std::optional<Error> logOut(size_t worker, const std::string& token) = 0;
    /// The user of a session; the error code "session_invalid" when the service no longer
    /// knows the session.
    virtual Result<User> sessionUser(size_t worker, const std::string& token) = 0;

    /// Makes calls that are running return soon; called once, when the client is destroyed.
    virtual void interrupt() {}
    /// The time the client gives each call from now on (a transport's own network timeouts
    /// should be a little longer, so that the client's deadline is what callers see).
    virtual void setTimeout(std::chrono::milliseconds) {}
};

} // namespace eng::net
