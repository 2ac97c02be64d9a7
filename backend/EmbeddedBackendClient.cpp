/*
 * Runs the board and account service inside the game's own process, behind the same client
 * interface as the online one. Calls reach the transport on a worker thread; the first one opens
 * the SQLite database, and each is then forwarded to the service's records or accounts. Log lines
 * made on the way collect in a buffer shared by transport and client, which poll() empties on the
 * main thread. If the database cannot be opened, the call gets an error and a later call tries
 * again.
 */
#include "backend/EmbeddedBackendClient.h"

#include "backend/Service.h"
#include "backend/storage/SqliteStore.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace backend {

using eng::net::Error;
using eng::net::Result;

/// Log lines made on the worker, waiting for poll() on the main thread (the log is not
/// thread-safe, and the game's log belongs to the main thread).
struct EmbeddedBackendClient::Diagnostics {
    std::mutex mutex;
    std::vector<std::pair<eng::LogLevel, std::string>> lines;

    // Copies the text, because the view may point at a string that is gone by the time flush()
    // runs.
    void add(eng::LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex);
        lines.emplace_back(level, std::string(text));
    }
    // Swaps the lines out under the lock and writes them after releasing it, so the worker never
    // waits in add() for the log to be written. The order of the lines is kept.
    void flush() {
        std::vector<std::pair<eng::LogLevel, std::string>> out;
        {
            std::lock_guard lock(mutex);
            out.swap(lines);
        }
        for (auto& [level, text] : out)
            eng::Log::write(level, text);
    }
};

namespace {

// The folders made for the data are the owner's alone, as the game's own are; folders that exist
// keep their mode.
void makeOwnerFolders(const std::string& dir) {
    // Climbs from dir to the nearest folder that exists, collecting the missing ones deepest
    // first. With only /a present, "/a/b/c" gives /a/b/c, then /a/b.
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path p = dir; !p.empty() && !std::filesystem::exists(p);
         p = p.parent_path()) {
        missing.push_back(p);
        // A root is its own parent, so without this break a root that does not exist would loop
        // forever. A relative path ends with an empty parent instead.
        if (p == p.parent_path()) break;
    }
    // Goes backwards so that parents are made before their children. EEXIST is accepted because
    // another process may have made the folder in the meantime, and because "/a/b/" is collected
    // both with and without its trailing slash.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            throw std::filesystem::filesystem_error(
                "cannot create directories", *it, std::error_code(errno, std::generic_category()));
    // EEXIST can also mean that a plain file has the name, so the result is checked. This also
    // refuses an empty dir, for which the loops above do nothing.
    if (!std::filesystem::is_directory(dir))
        throw std::filesystem::filesystem_error("cannot create directories", dir,
                                                std::make_error_code(std::errc::not_a_directory));
}

// The database holds password hashes and session tokens: it and its journal files are the
// owner's alone. SQLite gives its journal files the mode of the database, so a database made
// owner-only before SQLite first opens it keeps them so too; files of an older version that were
// made readable to others are narrowed.
void restrictToOwner(const std::string& database) {
    // Without O_TRUNC an existing database keeps its content, and the mode 0600 applies only when
    // the file is created here. SQLite accepts the resulting empty file as a new database.
    int fd = ::open(database.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string path = database + suffix;
        struct stat st;
        // 077 selects the bits for group and others, and 0700 keeps only the owner's: 0644 becomes
        // 0600. Files that are already private are not touched.
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
            ::chmod(path.c_str(), st.st_mode & 0700);
    }
}

// Names both files itself, whereas the factory gives the online client only the folder.
eng::net::ClientFiles filesFor(const EmbeddedClientSettings& s) {
    eng::net::ClientFiles f;
    f.dataDir = s.dataDir;
    f.sessionFile = "local_session.json";
    f.writeKeyFile = "local_record_keys.json";
    return f;
}

// Every override follows one pattern: get the service, opening it if need be, and forward the
// call, or return the error that service() filled in. The leading size_t is ignored, since one
// service answers all calls. The settings are copied, so the caller's struct may go away.
class ServiceTransport : public eng::net::BackendTransport {
public:
    ServiceTransport(const EmbeddedClientSettings& s,
                     std::shared_ptr<EmbeddedBackendClient::Diagnostics> d)
        : settings_(s), diagnostics_(std::move(d)) {}

    Result<std::vector<eng::net::Record>> find(size_t, const eng::net::FindQuery& q) override {
        Error e;
        if (Service* s = service(&e)) return s->records().find(q);
        return e;
    }
    Result<int64_t> count(size_t, const eng::net::CountQuery& q) override {
        Error e;
        if (Service* s = service(&e)) return s->records().count(q);
        return e;
    }
    Result<eng::net::Record> save(size_t, const eng::net::Record& r) override {
        Error e;
        if (Service* s = service(&e)) return s->records().save(r);
        return e;
    }
    Result<eng::net::Session> signUp(size_t, const std::string& n, const std::string& p) override {
        Error e;
        if (Service* s = service(&e)) return s->accounts().signUp(n, p);
        return e;
    }
    Result<eng::net::Session> logIn(size_t, const std::string& n, const std::string& p) override {
        Error e;
        if (Service* s = service(&e)) return s->accounts().logIn(n, p);
        return e;
    }
    std::optional<Error> logOut(size_t, const std::string& token) override {
        Error e;
        if (Service* s = service(&e)) return s->accounts().logOut(token);
        return e;
    }
    Result<eng::net::User> sessionUser(size_t, const std::string& token) override {
        Error e;
        if (Service* s = service(&e)) return s->accounts().sessionUser(token);
        return e;
    }

private:
    // Only the client's single worker thread gets here.
    Service* service(Error* error) {
        // Opened on first use, so the disk work happens on the worker and not in the constructor.
        // There is no lock here; a second worker thread would need one.
        if (service_) return service_.get();
        try {
            // The order counts: the database file cannot be created without its folder, and its
            // mode must be set before SqliteStore opens it.
            makeOwnerFolders(settings_.dataDir);
            SqliteSettings sql;
            sql.path = (std::filesystem::path(settings_.dataDir) / settings_.databaseFile).string();
            restrictToOwner(sql.path);
            sql.connections = 2;
            ServiceSettings ss;
            ss.passwordHashing = settings_.passwordHashing;
            auto d = diagnostics_;
            // The lambda holds its own reference to the buffer instead of this, so the buffer
            // lives as long as the service can log.
            ss.log = [d](eng::LogLevel level, std::string_view text) { d->add(level, text); };
            service_ = std::make_unique<Service>(std::make_unique<SqliteStore>(sql), ss);
            // Runs after service_ is set: if it throws, this call fails, but the next one finds
            // the service open and uses it.
            service_->maintain();
            return service_.get();
        } catch (const std::exception& e) {
            // The exception text goes to the log alone; the caller gets a general 503 message.
            diagnostics_->add(eng::LogLevel::Error,
                              std::string("The local ranking store could not be opened: ") +
                                  e.what());
            *error = Error{503, "unavailable",
                           "The local ranking store could not be opened; see the log."};
            return nullptr;
        }
    }

    EmbeddedClientSettings settings_;
    std::shared_ptr<EmbeddedBackendClient::Diagnostics> diagnostics_;
    std::unique_ptr<Service> service_;
};

} // namespace

EmbeddedBackendClient::EmbeddedBackendClient(const EmbeddedClientSettings& settings)
    : EmbeddedBackendClient(settings, std::make_shared<Diagnostics>()) {}

// The base class is built before diagnostics_, so the transport copies the parameter first and the
// member takes it over afterwards. On destruction the member goes first, and the transport's own
// reference keeps the buffer alive for the worker.
EmbeddedBackendClient::EmbeddedBackendClient(const EmbeddedClientSettings& settings,
                                             std::shared_ptr<Diagnostics> diagnostics)
    : AsyncBackendClient(std::make_unique<ServiceTransport>(settings, diagnostics),
                         filesFor(settings), 1, settings.timeout),
      diagnostics_(std::move(diagnostics)) {}

EmbeddedBackendClient::~EmbeddedBackendClient() = default;

// Lines already waiting are written before the base class does its work; those added meanwhile are
// written right after it instead of waiting for the next poll.
void EmbeddedBackendClient::poll() {
    diagnostics_->flush();
    AsyncBackendClient::poll();
    diagnostics_->flush();
}

} // namespace backend
