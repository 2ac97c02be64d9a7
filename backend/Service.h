// The online service without its HTTP front: a store prepared for the declared classes, the
// record and account operations on it. The HTTP server and the game's embedded client both
// drive this same object.
#pragma once

#include "backend/AccountService.h"
#include "backend/RecordService.h"
#include "backend/ServiceSettings.h"
#include "backend/storage/Store.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace backend {

class Service {
public:
    /// Prepares the store (tables, indexes) and loads the rank indexes; throws StoreError.
    Service(std::unique_ptr<Store> store, ServiceSettings settings);

    RecordService& records() { return records_; }
    AccountService& accounts() { return accounts_; }
    Store& store() { return *store_; }
    const ServiceSettings& settings() const { return settings_; }

    /// None when the store answers; else why not (for the health endpoint and the log).
    std::optional<std::string> health();
    /// Housekeeping: rank indexes caught up with other processes, old change log entries,
    /// expired sessions and stale log-in failures dropped. Failures are logged. Called from
    /// one thread at a time (the server's housekeeping thread).
    void maintain();

private:
    ServiceSettings settings_;
    std::unique_ptr<Store> store_;
    RecordService records_;
    AccountService accounts_;
    std::chrono::steady_clock::time_point lastAccountSweep_{};
};

} // namespace backend
