// Shared pieces of the service tests: temporary folders, the stores under test (a SQLite file,
// and PostgreSQL when PARTYLINE_TEST_PG names a server), and an in-process service on a free
// loopback port with the real HTTP client pointed at it.
#pragma once

#include "backend/Service.h"
#include "backend/http/ApiServer.h"
#include "engine/net/BackendClient.h"
#include "engine/net/HttpBackendClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace backend::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

enum class StoreKind { Sqlite, Postgres };
std::string storeKindName(const testing::TestParamInfo<StoreKind>& info);

/// The PostgreSQL server for tests (key=value libpq form), or none.
std::optional<std::string> testPostgres();

/// A database of one kind that lives as long as this object: a file in a temporary folder,
/// or a schema of its own on the test PostgreSQL server (dropped at the end).
class TestDatabase {
public:
    explicit TestDatabase(StoreKind kind);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    /// True when the kind can be tested here (PostgreSQL needs PARTYLINE_TEST_PG).
    bool available() const { return available_; }
    /// The --database setting that names it.
    const std::string& setting() const { return setting_; }
    std::unique_ptr<Store> open() const;
    const TempDir& dir() const { return dir_; }

private:
    StoreKind kind_;
    TempDir dir_;
    bool available_ = true;
    std::string schema_;
    std::string setting_;
};

/// Settings fit for tests: fast password hashing, a log that goes to the engine log.
ServiceSettings testServiceSettings();
ApiServerSettings testApiSettings(const std::string& appKey = "test-app-key-0123456789");

/// A Service on a TestDatabase behind an ApiServer on 127.0.0.1, any free port.
class TestServer {
public:
    explicit TestServer(const TestDatabase& db, ApiServerSettings api = testApiSettings(),
                        ServiceSettings settings = testServiceSettings());
    ~TestServer();

    std::string address() const { return "http://127.0.0.1:" + std::to_string(api_->port()); }
    int port() const { return api_->port(); }
    Service& service() { return *service_; }
    const ApiServerSettings& apiSettings() const { return apiSettings_; }
    bool reloadTls(std::string* error) { return api_->reloadTls(error); }
    /// Stops the HTTP front and the service (for restart tests).
    void shutdown();

private:
    ApiServerSettings apiSettings_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<ApiServer> api_;
};

/// Calls poll() until `done()` or the time is up; true when done.
bool pollUntil(eng::net::BackendClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

/// Runs one call to its end and hands back its result.
template <class R, class Start> R await(eng::net::BackendClient& client, Start start) {
    std::optional<R> out;
    start([&](R r) { out.emplace(std::move(r)); });
    EXPECT_TRUE(pollUntil(client, [&] { return out.has_value(); })) << "the call did not finish";
    if (!out) throw std::runtime_error("call did not finish");
    return std::move(*out);
}

/// `prefix` followed by `n` in decimal ("p" and 7 give "p7").
std::string numbered(const std::string& prefix, int64_t n);

/// A HiScore record with the given values.
eng::net::Record hiScore(const std::string& name, double score, int64_t character = 0,
                         int64_t knockout = 0, int64_t combo = 0);

} // namespace backend::test
