/*
 * Translates one common settings struct into the settings of the client it builds. An empty
 * address is the only test, so any other text selects the HTTP client. The application key and
 * certificate file are dropped for the embedded client, and the key is not logged.
 */
#include "backend/BackendClientFactory.h"

#include "backend/EmbeddedBackendClient.h"
#include "engine/core/Log.h"
#include "engine/net/HttpBackendClient.h"

namespace backend {

std::unique_ptr<eng::net::BackendClient>
BackendClientFactory::create(const BackendClientSettings& s) {
    if (s.serviceAddress.empty()) {
        EmbeddedClientSettings e;
        e.dataDir = s.dataDir;
        e.timeout = s.timeout;
        eng::Log::info("Online board: the embedded service in the data folder.");
        return std::make_unique<EmbeddedBackendClient>(e);
    }
    eng::net::HttpClientSettings h;
    h.serviceAddress = s.serviceAddress;
    h.appKey = s.appKey;
    h.files.dataDir = s.dataDir;
    h.timeout = s.timeout;
    h.pinnedCertificateFile = s.pinnedCertificateFile;
    eng::Log::info("Online board: the service at " + s.serviceAddress + ".");
    return std::make_unique<eng::net::HttpBackendClient>(h);
}

} // namespace backend
