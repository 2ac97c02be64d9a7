// The part every BackendClient shares: calls on worker threads with deadlines, outcomes handed
// out in poll(), the log-in kept in the data folder, and the write keys of records this device
// created. Implementations only supply a BackendTransport.
#pragma once

#include "engine/net/BackendClient.h"
#include "engine/net/BackendTransport.h"
#include "engine/net/CallQueue.h"
#include "engine/net/SessionStore.h"
#include "engine/net/WriteKeyStore.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace eng::net {

struct ClientFiles {
    /// Folder for the session and write-key files; empty keeps both in memory only.
    std::string dataDir;
    std::string sessionFile = "session.json";
    std::string writeKeyFile = "record_keys.json";
};

class AsyncBackendClient : public BackendClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    /// Loads a saved log-in at once and asks the service in the background whether its session
    /// still holds; a session the service has ended is dropped in a later poll().
    AsyncBackendClient(std::unique_ptr<BackendTransport> transport, const ClientFiles& files,
                       size_t workers, std::chrono::milliseconds timeout = kDefaultTimeout);
    ~AsyncBackendClient() override;

    CallId find(FindQuery query, FindCallback done) override;
    CallId count(CountQuery query, CountCallback done) override;
    CallId save(Record record, SaveCallback done) override;
    CallId signUp(std::string userName, std::string password, UserCallback done) override;
    CallId logIn(std::string userName, std::string password, UserCallback done) override;
    CallId logOut(DoneCallback done) override;
    std::optional<User> currentUser() const override;
    void poll() override;
    bool cancel(CallId id) override;
    size_t pendingCalls() const override;
    bool close(std::chrono::milliseconds limit) override;
    void setLockstep(bool on) override { queue_.setLockstep(on); }
    void setTimeout(std::chrono::milliseconds timeout) override {
        timeout_ = timeout;
        transport_->setTimeout(timeout);
    }

private:
    Error timeoutError() const;
    CallId startSession(bool create, std::string userName, std::string password, UserCallback done);
    void checkSavedSession();

    std::unique_ptr<BackendTransport> transport_;
    SessionStore sessionStore_;
    WriteKeyStore writeKeys_;
    std::optional<Session> session_;
    std::chrono::milliseconds timeout_;
    std::atomic<bool> stopInterrupting_{false};
    std::thread interrupter_;
    // Last member: destroyed (workers joined) before the transport they use.
    CallQueue queue_;
};

} // namespace eng::net
