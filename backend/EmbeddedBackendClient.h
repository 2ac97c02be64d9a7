// The game's default BackendClient: the service's own storage and account code, run in the
// game's process on a SQLite file in the data folder, on a worker thread. The ranking board and
// accounts then work offline on one machine, with the same rules as the online service.
#pragma once

#include "backend/auth/PasswordHasher.h"
#include "engine/net/AsyncBackendClient.h"

#include <chrono>
#include <memory>
#include <string>

namespace backend {

struct EmbeddedClientSettings {
    /// Folder for the database, the session file and the write-key file.
    std::string dataDir;
    std::string databaseFile = "local_service.sqlite";
    PasswordHashing passwordHashing = PasswordHashing::Interactive;
    std::chrono::milliseconds timeout = eng::net::AsyncBackendClient::kDefaultTimeout;
};

class EmbeddedBackendClient : public eng::net::AsyncBackendClient {
public:
    /// Opens the database on the worker, with the first call; a database that cannot be opened
    /// fails each call with a clear error and is tried again by the next.
    explicit EmbeddedBackendClient(const EmbeddedClientSettings& settings);
    ~EmbeddedBackendClient() override;

    /// Also writes the service's diagnostics from the worker to the log, on this thread.
    void poll() override;

    struct Diagnostics;

private:
    EmbeddedBackendClient(const EmbeddedClientSettings& settings,
                          std::shared_ptr<Diagnostics> diagnostics);

    std::shared_ptr<Diagnostics> diagnostics_;
};

} // namespace backend
