// Picks the game's backend client from its settings: the online service when an address is
// set, else the embedded one on the data folder.
#pragma once

#include "engine/net/BackendClient.h"

#include <chrono>
#include <memory>
#include <string>

namespace backend {

struct BackendClientSettings {
    /// "http://host:port" or "https://host:port" of partyline-server; empty: the embedded service.
    std::string serviceAddress;
    /// The service's application key (only for the online service).
    std::string appKey;
    /// The game's private data folder: session, write keys, and the embedded database.
    std::string dataDir;
    std::chrono::milliseconds timeout{10000};
    /// https with a self-hosted certificate: the PEM file to trust instead of the system's
    /// certificate store (only for the online service).
    std::string pinnedCertificateFile;
};

class BackendClientFactory {
public:
    static std::unique_ptr<eng::net::BackendClient> create(const BackendClientSettings& settings);
};

} // namespace backend
