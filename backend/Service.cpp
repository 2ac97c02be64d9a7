/*
 * Builds the record and account services on one prepared store, and offers a health check and a
 * housekeeping pass that report a failure instead of throwing it.
 */
#include "backend/Service.h"

#include <chrono>

namespace backend {
namespace {

// Lets the initialiser list prepare the store before records_ is built on it.
Store& prepared(Store& store, const Schema& schema) {
    store.prepare(schema);
    return store;
}

} // namespace

Service::Service(std::unique_ptr<Store> store, ServiceSettings settings)
    : settings_(std::move(settings)), store_(std::move(store)),
      records_(prepared(*store_, settings_.schema), settings_), accounts_(*store_, settings_) {}

std::optional<std::string> Service::health() {
    try {
        store_->ping();
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

void Service::maintain() {
    try {
        records_.maintain();
        // Expired sessions and stale log-in failures can wait; every ten minutes is plenty.
        const auto now = std::chrono::steady_clock::now();
        // The zero value means no sweep yet, so the first call makes one.
        if (lastAccountSweep_ == std::chrono::steady_clock::time_point{} ||
            now - lastAccountSweep_ >= std::chrono::minutes(10)) {
            // Noted before the sweep, so one that fails is not tried again for ten minutes.
            lastAccountSweep_ = now;
            accounts_.maintain();
        }
    } catch (const std::exception& e) {
        if (settings_.log)
            settings_.log(eng::LogLevel::Error, std::string("Housekeeping failed: ") + e.what());
    }
}

} // namespace backend
