// BackendClient that talks JSON over HTTP to partyline-server.
#pragma once

#include "engine/net/AsyncBackendClient.h"

#include <chrono>
#include <string>

namespace eng::net {

struct HttpClientSettings {
    /// "http://host:port" or "https://host:port", without a path.
    std::string serviceAddress;
    /// The application key the service expects; sent with every call.
    std::string appKey;
    ClientFiles files;
    std::chrono::milliseconds timeout = AsyncBackendClient::kDefaultTimeout;
    /// Calls that may run at the same time (one keep-alive connection each).
    size_t connections = 2;
};

class HttpBackendClient : public AsyncBackendClient {
public:
    explicit HttpBackendClient(const HttpClientSettings& settings);
};

} // namespace eng::net
