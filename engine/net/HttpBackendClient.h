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
    /// For https: a PEM file of the certificate(s) to trust instead of the system's store, for
    /// a self-hosted service with a certificate of its own. Empty: the system's store.
    std::string pinnedCertificateFile;
    /// The largest answer read; a larger one fails the call (bad_answer) instead of filling
    /// the game's memory.
    size_t maxAnswerBytes = 1 << 20;
    /// A kept-alive connection idle for longer is closed and the call opens a new one. It must
    /// stay well below the time after which the service closes an idle connection (5 s for
    /// partyline-server): a call sent just as the service closes the connection gets no answer.
    std::chrono::milliseconds idleReuseLimit{3000};
};

class HttpBackendClient : public AsyncBackendClient {
public:
    explicit HttpBackendClient(const HttpClientSettings& settings);
};

} // namespace eng::net
