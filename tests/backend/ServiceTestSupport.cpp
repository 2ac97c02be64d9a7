/*
 * Builds the surroundings the service tests run in and takes them down again. A database is a
 * SQLite file in its own folder or a fresh PostgreSQL schema, and a setting string is all that is
 * needed to open a store on it. The in-process server puts a service on such a store and an HTTP
 * front on the service, so it is taken down front first, and the database has to outlive it. The
 * polling helper drives a client on the calling thread until a condition holds.
 */
#include "ServiceTestSupport.h"

#include "backend/ServiceLog.h"
#include "backend/auth/Secrets.h"
#include "backend/storage/StoreFactory.h"
#ifdef PARTYLINE_HAVE_POSTGRES
#include "backend/storage/PgConnection.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace backend::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "partyline-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
    // buffer.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code a failed removal is ignored instead of thrown, and a throw from a
    // destructor would end the test run.
    std::filesystem::remove_all(path_, ec);
}

std::string storeKindName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

std::optional<std::string> testPostgres() {
    const char* v = std::getenv("PARTYLINE_TEST_PG");
    // A variable that is set but empty counts as not set.
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

TestDatabase::TestDatabase(StoreKind kind) : kind_(kind) {
    if (kind == StoreKind::Sqlite) {
        setting_ = dir_.file("service.sqlite");
        return;
    }
    auto pg = testPostgres();
#ifndef PARTYLINE_HAVE_POSTGRES
    // Without PostgreSQL support in the build the kind is unavailable, even when the variable
    // names a server.
    pg.reset();
#endif
    if (!pg) {
        available_ = false;
        return;
    }
#ifdef PARTYLINE_HAVE_POSTGRES
    // PostgreSQL folds unquoted names to lower case, so the random name is brought to that form
    // first.
    schema_ = "t_" + Secrets::randomId(12);
    for (auto& c : schema_)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    PgConnection admin(*pg);
    admin.exec("CREATE SCHEMA " + schema_);
    // The search path puts each connection opened from this setting into the new schema, so tests
    // sharing one server keep their tables apart.
    setting_ = "pg:" + *pg + " options='-csearch_path=" + schema_ + "'";
#endif
}

TestDatabase::~TestDatabase() {
    // Empty for SQLite, whose file goes with dir_, and for a database that was not available.
    if (schema_.empty()) return;
#ifdef PARTYLINE_HAVE_POSTGRES
    try {
        PgConnection admin(*testPostgres());
        admin.exec("DROP SCHEMA " + schema_ + " CASCADE");
    } catch (const std::exception&) {
        // The whole test cluster is thrown away after the run anyway.
    }
#endif
}

std::unique_ptr<Store> TestDatabase::open() const {
    StoreOptions o;
    o.connections = 4;
    // Tests do not need commits on the platter; the crash tests run the real server.
    o.sqliteFullSync = false;
    return StoreFactory::open(setting_, o);
}

ServiceSettings testServiceSettings() {
    ServiceSettings s;
    s.passwordHashing = PasswordHashing::TestOnlyFast;
    s.log = ServiceLog::sink();
    return s;
}

ApiServerSettings testApiSettings(const std::string& appKey) {
    ApiServerSettings a;
    // Port 0 lets the system pick a free one; TestServer::port() tells which.
    a.port = 0;
    a.appKey = appKey;
    a.threads = 8;
    a.ratePerSecond = 0;
    a.requestLog = false;
    return a;
}

TestServer::TestServer(const TestDatabase& db, ApiServerSettings api, ServiceSettings settings)
    : apiSettings_(api) {
    service_ = std::make_unique<Service>(db.open(), std::move(settings));
    api_ = std::make_unique<ApiServer>(*service_, std::move(api));
    std::string error;
    if (!api_->start(&error)) throw std::runtime_error("test server: " + error);
}

TestServer::~TestServer() {
    shutdown();
}

void TestServer::shutdown() {
    // The front is built on the service, so it stops and goes first. A second call finds both
    // pointers empty and does nothing, which lets the destructor follow an explicit shutdown.
    if (api_) api_->stop();
    api_.reset();
    service_.reset();
}

bool pollUntil(eng::net::BackendClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        client.poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, since the sleep may have run past the deadline with an answer ready.
    client.poll();
    return done();
}

std::string numbered(const std::string& prefix, int64_t n) {
    std::string out = prefix;
    out += std::to_string(n);
    return out;
}

eng::net::Record hiScore(const std::string& name, double score, int64_t character, int64_t knockout,
                         int64_t combo) {
    eng::net::Record r("HiScore");
    r.set("name", name);
    r.set("score", score);
    r.set("characterid", character);
    r.set("knockout", knockout);
    r.set("combo", combo);
    return r;
}

} // namespace backend::test
