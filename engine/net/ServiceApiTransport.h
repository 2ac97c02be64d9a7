// The service's JSON-over-HTTP protocol as a BackendTransport: what each call sends and how its
// answer reads. How the bytes travel is left to the subclass (a native HTTP client, or the
// browser's fetch), which only performs one HTTP exchange.
#pragma once

#include "engine/net/BackendTransport.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>
#include <vector>

namespace eng::net {

class ServiceApiTransport : public BackendTransport {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Exchange {
        int status = 0;
        std::string body;
    };

    Result<std::vector<Record>> find(size_t worker, const FindQuery& query) override;
    Result<int64_t> count(size_t worker, const CountQuery& query) override;
    Result<Record> save(size_t worker, const Record& record) override;
    Result<Session> signUp(size_t worker, const std::string& userName,
                           const std::string& password) override;
    Result<Session> logIn(size_t worker, const std::string& userName,
                          const std::string& password) override;
    std::optional<Error> logOut(size_t worker, const std::string& token) override;
    Result<User> sessionUser(size_t worker, const std::string& token) override;

    static std::string percentEncode(const std::string& s);

protected:
    /// One HTTP exchange: `method` on `path` (absolute, with the API's prefix), a JSON body when
    /// `body` is not empty, the extra `headers` beside the application key. The status and body
    /// of the answer, or the transport's own error (unavailable, timeout, network, cancelled).
    /// `repeatable`: the call only reads, so sending it twice does no harm (a save or a sign-up
    /// is not: the service cannot tell a repeat from a second one).
    virtual Result<Exchange> exchange(size_t worker, const std::string& method,
                                      const std::string& path, const std::string& body,
                                      const Headers& headers, bool repeatable) = 0;

private:
    enum class Repeat { Unsafe, Safe };
    Result<nlohmann::json> call(size_t worker, const char* method, const std::string& path,
                                const nlohmann::json* body, const Headers& headers,
                                Repeat repeat = Repeat::Unsafe);
    Result<Session> sessionCall(size_t worker, const std::string& path, const std::string& userName,
                                const std::string& password);
};

} // namespace eng::net
