/*
 * Runs backend requests on the workers of a call queue and reports their results through
 * callbacks. Each request is split in two: a worker half that uses just the transport and values
 * captured beforehand, and a delivery it returns, which updates the session and the stored write
 * keys and then calls back. A third closure reports a timeout in place of a result. The session
 * starts from the saved file, is checked against the service in the background, and changes in
 * deliveries, not in the worker halves.
 */
#include "engine/net/AsyncBackendClient.h"

#include "engine/core/Log.h"

#include <filesystem>

namespace eng::net {
namespace {

// With either part missing the result is empty; joining them anyway would give a bare file name
// relative to the working directory, or the folder itself.
std::string inFolder(const std::string& dir, const std::string& name) {
    if (dir.empty() || name.empty()) return {};
    return (std::filesystem::path(dir) / name).string();
}

} // namespace

AsyncBackendClient::AsyncBackendClient(std::unique_ptr<BackendTransport> transport,
                                       const ClientFiles& files, size_t workers,
                                       std::chrono::milliseconds timeout)
    : transport_(std::move(transport)), sessionStore_(inFolder(files.dataDir, files.sessionFile)),
      writeKeys_(inFolder(files.dataDir, files.writeKeyFile)), session_(sessionStore_.load()),
      timeout_(timeout), queue_(workers) {
    transport_->setTimeout(timeout);
    // The saved log-in counts from the start; the check can only correct or end it later.
    if (session_) checkSavedSession();
}

AsyncBackendClient::~AsyncBackendClient() {
    close(std::chrono::milliseconds(900));
    // A call the network still holds keeps the interrupter busy: both end with it.
    stopInterrupting_ = true;
    // Joinable only if close() gave up waiting. Destroying a std::thread that is still joinable
    // would terminate the program.
    if (interrupter_.joinable()) interrupter_.join();
}

bool AsyncBackendClient::close(std::chrono::milliseconds limit) {
    // Quitting must not wait for a service that does not answer. A call may be just opening its
    // connection when the first interrupt comes, and so escape it: the interrupts go on until
    // every running call has returned. They run on a thread of their own, since interrupting a
    // call that is still connecting may itself wait for the connection. A saved record may have
    // been stored all the same.
    queue_.stop();
    // After a close() that returned false the interrupter is still running, so a second call
    // reuses it. The flag is cleared before the thread starts, or a value left from an earlier
    // close would end the loop at once.
    if (!interrupter_.joinable()) {
        stopInterrupting_ = false;
        interrupter_ = std::thread([this] {
            while (!stopInterrupting_) {
                transport_->interrupt();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    // On false the interrupter is left running on purpose, so a later close() or the destructor
    // has to finish the job.
    if (!queue_.waitIdle(limit)) return false;
    stopInterrupting_ = true;
    interrupter_.join();
    return true;
}

// Rounds up to whole seconds: 1500 ms reads as 2, and 900 ms as 1 rather than 0.
Error AsyncBackendClient::timeoutError() const {
    return Error{0, "timeout",
                 "The online service did not answer within " +
                     std::to_string((timeout_.count() + 999) / 1000) + " seconds."};
}

void AsyncBackendClient::checkSavedSession() {
    // The copy lets the worker run without reading session_, and lets the delivery tell whether
    // the same log-in is still current.
    const std::string token = session_->token;
    queue_.submit(
        [this, token](size_t w) -> CallQueue::Delivery {
            auto r = transport_->sessionUser(w, token);
            return [this, token, r = std::move(r)] {
                // The user may have logged out or in again while the check ran; its answer then
                // concerns a session that is gone.
                if (!session_ || session_->token != token) return;
                if (r.ok()) {
                    if (r.value().userName != session_->user.userName) {
                        session_->user = r.value();
                        sessionStore_.save(*session_);
                    }
                } else if (r.error().code == "session_invalid") {
                    Log::info("The saved log-in of " + session_->user.userName +
                              " has ended on the service; logged out.");
                    session_.reset();
                    sessionStore_.clear();
                }
                // Any other failure (no network) keeps the log-in: it is checked again at the
                // next start, and calls that need it report the service's answer.
            };
        },
        nullptr, timeout_);
}

CallId AsyncBackendClient::find(FindQuery query, FindCallback done) {
    // The delivery and the timeout handler both need the one callback, so they share its
    // ownership.
    auto shared = std::make_shared<FindCallback>(std::move(done));
    return queue_.submit(
        [this, query = std::move(query), shared](size_t w) -> CallQueue::Delivery {
            auto r = transport_->find(w, query);
            return [shared, r = std::move(r)]() mutable { (*shared)(std::move(r)); };
        },
        [this, shared] { (*shared)(timeoutError()); }, timeout_);
}

// Follows the same path as find: neither touches the session or the write keys.
CallId AsyncBackendClient::count(CountQuery query, CountCallback done) {
    auto shared = std::make_shared<CountCallback>(std::move(done));
    return queue_.submit(
        [this, query = std::move(query), shared](size_t w) -> CallQueue::Delivery {
            auto r = transport_->count(w, query);
            return [shared, r = std::move(r)]() mutable { (*shared)(std::move(r)); };
        },
        [this, shared] { (*shared)(timeoutError()); }, timeout_);
}

CallId AsyncBackendClient::save(Record record, SaveCallback done) {
    // A record with an id but no key gets the remembered one, looked up before the call goes to a
    // worker. A new record has no id yet, so there is nothing to look up.
    if (record.objectId && !record.writeKey)
        record.writeKey = writeKeys_.find(record.className, *record.objectId);
    auto shared = std::make_shared<SaveCallback>(std::move(done));
    return queue_.submit(
        [this, record = std::move(record), shared](size_t w) -> CallQueue::Delivery {
            auto r = transport_->save(w, record);
            // When the service returns no key, the one that was sent is carried over, so the
            // caller's record keeps it and the delivery can remember it.
            if (r.ok() && !r.value().writeKey) r.value().writeKey = record.writeKey;
            return [this, shared, r = std::move(r)]() mutable {
                // Stored before the callback runs, so a follow-up save made from inside it can
                // already find the key.
                if (r.ok() && r.value().objectId && r.value().writeKey)
                    writeKeys_.remember(r.value().className, *r.value().objectId,
                                        *r.value().writeKey);
                (*shared)(std::move(r));
            };
        },
        [this, shared] { (*shared)(timeoutError()); }, timeout_);
}

// Signing up and logging in differ in the transport call alone. A failure leaves an existing
// session as it was.
CallId AsyncBackendClient::startSession(bool create, std::string userName, std::string password,
                                        UserCallback done) {
    auto shared = std::make_shared<UserCallback>(std::move(done));
    return queue_.submit(
        [this, create, userName = std::move(userName), password = std::move(password),
         shared](size_t w) -> CallQueue::Delivery {
            auto r = create ? transport_->signUp(w, userName, password)
                            : transport_->logIn(w, userName, password);
            return [this, shared, r = std::move(r)] {
                if (!r.ok()) {
                    (*shared)(r.error());
                    return;
                }
                // Set before the callback, so currentUser() called from there already gives the
                // new user.
                session_ = r.value();
                sessionStore_.save(*session_);
                (*shared)(r.value().user);
            };
        },
        [this, shared] { (*shared)(timeoutError()); }, timeout_);
}

CallId AsyncBackendClient::signUp(std::string userName, std::string password, UserCallback done) {
    return startSession(true, std::move(userName), std::move(password), std::move(done));
}

CallId AsyncBackendClient::logIn(std::string userName, std::string password, UserCallback done) {
    return startSession(false, std::move(userName), std::move(password), std::move(done));
}

CallId AsyncBackendClient::logOut(DoneCallback done) {
    auto shared = std::make_shared<DoneCallback>(std::move(done));
    // With nobody logged in this counts as success, but it still goes through the queue so that
    // the caller gets a CallId as usual.
    if (!session_) return queue_.deliverLater([shared] { (*shared)(std::nullopt); });
    // The session stays in place until the service answers; a timeout reports the error and leaves
    // it there.
    const std::string token = session_->token;
    return queue_.submit(
        [this, token, shared](size_t w) -> CallQueue::Delivery {
            auto err = transport_->logOut(w, token);
            return [this, token, shared, err = std::move(err)] {
                // A session the service no longer knows is as ended as one it just ended.
                const bool ended = !err || err->code == "session_invalid";
                // The token comparison protects a newer log-in made in the meantime. Other errors,
                // such as a lost connection, keep the session and reach the callback.
                if (ended && session_ && session_->token == token) {
                    session_.reset();
                    sessionStore_.clear();
                }
                (*shared)(ended ? std::nullopt : err);
            };
        },
        [this, shared] { (*shared)(timeoutError()); }, timeout_);
}

// Returns a copy, which may come from the saved log-in before the service has confirmed it.
std::optional<User> AsyncBackendClient::currentUser() const {
    if (!session_) return std::nullopt;
    return session_->user;
}

void AsyncBackendClient::poll() {
    queue_.poll();
}
bool AsyncBackendClient::cancel(CallId id) {
    return queue_.cancel(id);
}
size_t AsyncBackendClient::pendingCalls() const {
    return queue_.pending();
}

} // namespace eng::net
