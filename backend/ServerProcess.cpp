/*
 * Starts the server in a fixed order, then keeps the main thread waiting for signals until it is
 * told to stop. The order is options, log file, descriptor limit, blocked signals, log writer,
 * replay checks, store and service, HTTP server, housekeeping thread; a step that cannot go on
 * returns its exit status at once. SIGHUP reads the TLS files again and the wait goes on, while
 * SIGTERM or SIGINT ends it. The stop then runs so that the service outlives the threads that use
 * it, and the log outlives them all.
 */
#include "backend/ServerProcess.h"

#include "backend/ServerOptions.h"
#include "backend/Service.h"
#include "backend/ServiceLog.h"
#include "backend/http/ApiServer.h"
#include "backend/storage/StoreFactory.h"

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

namespace backend {

int ServerProcess::run(int argc, const char* const* argv) {
    auto parsed = ServerOptions::parse(argc, argv, [](const char* n) { return std::getenv(n); });
    if (!parsed.ok()) {
        std::fprintf(stderr, "partyline-server: %s\n\n%s", parsed.error().message.c_str(),
                     ServerOptions::usage().c_str());
        return 2;
    }
    ServerOptions opts = std::move(parsed.value());
    if (opts.help) {
        std::fputs(ServerOptions::usage().c_str(), stdout);
        return 0;
    }

    eng::Log::setEchoLevel(eng::LogLevel::Info);
    // With no log file named nothing is opened; a named file that cannot be opened ends the start
    // before the store is touched.
    if (!opts.logFile.empty() && !eng::Log::openFile(opts.logFile)) {
        std::fprintf(stderr, "partyline-server: cannot open the log file %s\n",
                     opts.logFile.c_str());
        return 1;
    }
    // Nothing reads the log back in the server: no copy of its lines is kept in memory.
    eng::Log::setCaptureEnabled(false);

    // Every open connection is a descriptor: take all the system allows this process, and say
    // so when that is fewer than the connections the server would accept.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges: 1024 with a hard
    // limit of 4096 becomes 4096.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // Read again rather than assumed, as setrlimit may have refused; with no limit at all there is
    // nothing to compare.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
        files.rlim_cur < opts.api.maxConnections + 64)
        ServiceLog::warning("Only " + std::to_string(files.rlim_cur) +
                            " open files are allowed (ulimit -n), fewer than --max-connections " +
                            std::to_string(opts.api.maxConnections) +
                            ": connections past the limit wait until others close.");

    // Signals are taken by sigwait below, so every thread started from here on blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    // A new thread inherits this mask, so the call comes before the log writer, the first thread
    // started here. A thread with SIGTERM unblocked could take it and end the process by the
    // default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with EPIPE instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // The request lines are written by a thread of their own, off the event loops.
    std::optional<ServiceLog::Writer> logWriter;
    // From here on lines are queued. An early return below destroys the writer, which writes what
    // is left, so the error line before it still comes out.
    logWriter.emplace();

    if (!opts.api.appKey)
        ServiceLog::warning("Development mode: no application key is asked for. Never run a "
                            "reachable service like this.");
    if (opts.api.appKey && opts.api.appKey->size() < 16)
        ServiceLog::warning("The application key is shorter than 16 characters; a longer "
                            "random key is harder to guess.");
    if (opts.service.passwordHashing == PasswordHashing::TestOnlyFast)
        ServiceLog::warning("Password hashing uses the test-only minimum limits; passwords "
                            "stored now are weakly protected.");

    if (!opts.verify.programs.empty()) {
        auto verifier = ReplayVerifier::create(opts.verify);
        if (!verifier.ok()) {
            ServiceLog::error(verifier.error().message);
            return 1;
        }
        // Shared because std::function needs a callable it can copy; each copy of the settings
        // then keeps the verifier alive.
        std::shared_ptr<ReplayVerifier> v = std::move(verifier.value());
        std::string versions;
        for (const std::string& version : v->versions())
            versions += (versions.empty() ? "" : ", ") + version;
        ServiceLog::info("Replays are checked before a record is stored (game versions " +
                         versions + ").");
        opts.service.replayCheck = [v](const ClassSpec& cls, const eng::net::Fields& fields,
                                       const std::optional<std::string>& replay) {
            return v->check(cls, fields, replay);
        };
    } else {
        ServiceLog::warning("Replays are not checked (no --verifiers): any client that has the "
                            "application key can store any score.");
    }
    opts.service.log = ServiceLog::sink();
    opts.api.log = ServiceLog::sink();
    std::unique_ptr<Service> service;
    try {
        service =
            std::make_unique<Service>(StoreFactory::open(opts.database, opts.store), opts.service);
    } catch (const std::exception& e) {
        ServiceLog::error(std::string("Cannot open the database ") +
                          StoreFactory::redacted(opts.database) + ": " + e.what());
        return 1;
    }

    ApiServer server(*service, opts.api);
    std::string error;
    if (!server.start(&error)) {
        ServiceLog::error("Cannot start: " + error);
        return 1;
    }
    ServiceLog::info(std::string("partyline-server listening on ") +
                     (server.tls() ? "https://" : "http://") + opts.api.host + ":" +
                     std::to_string(server.port()) + ", database " +
                     StoreFactory::redacted(opts.database) + ", " +
                     std::to_string(opts.api.threads) + " request threads");
    if (!server.tls() && opts.api.host != "127.0.0.1" && opts.api.host != "::1" &&
        opts.api.host != "localhost")
        ServiceLog::warning("Serving plain HTTP on a reachable address: passwords and session "
                            "tokens travel in clear. Give --tls-cert and --tls-key, or put a TLS "
                            "proxy in front (docs/operations.md).");

    std::mutex m;
    std::condition_variable cv;
    bool stopping = false;
    std::thread housekeeping([&] {
        std::unique_lock lock(m);
        // wait_for returns the predicate's value: false after a second without a stop, which runs
        // a pass, and true once `stopping` is set. The lock is dropped around maintain() so that
        // the stop below can set the flag during a long pass.
        while (!cv.wait_for(lock, std::chrono::seconds(1), [&] { return stopping; })) {
            lock.unlock();
            service->maintain();
            lock.lock();
        }
    });

    int sig = 0;
    // Blocked signals stay pending, so one that comes during a reload is taken on the next round.
    while (sigwait(&stopSignals, &sig) == 0 && sig == SIGHUP) {
        if (!server.tls()) {
            ServiceLog::info("SIGHUP: no TLS files to read again.");
            continue;
        }
        std::string why;
        if (server.reloadTls(&why))
            ServiceLog::info("SIGHUP: TLS certificate and key read again; new connections use "
                             "them.");
        else
            ServiceLog::error("SIGHUP: " + why + "; the previous certificate stays in use.");
    }
    ServiceLog::info(std::string("Stopping on ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT") +
                     "; finishing open requests.");
    server.stop();
    {
        // Set under the lock, or the change could fall between the thread's test of the flag and
        // its wait, and the wake-up would be lost.
        std::lock_guard lock(m);
        stopping = true;
    }
    cv.notify_all();
    // The thread may be inside service->maintain(), so it has to end before the service is
    // destroyed.
    housekeeping.join();
    service.reset();
    ServiceLog::info("partyline-server stopped.");
    logWriter.reset(); // every queued line written before the file closes
    eng::Log::closeFile();
    return 0;
}

} // namespace backend
