// The game's only view of the online service: records of named classes and user accounts.
//
// Every call is asynchronous. It returns at once; its callback runs later, on the thread that
// calls poll() (the frame loop's main thread), never on a worker thread, and at most once. A call
// that has no outcome within the client's timeout gets a "timeout" error; an outcome that
// arrives after that is dropped (a timed-out save may still have been stored). Callbacks of
// calls still pending when the client is destroyed or cancel()ed never run.
#pragma once

#include "engine/net/Query.h"
#include "engine/net/Record.h"
#include "engine/net/Result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng::net {

struct User {
    std::string objectId;
    std::string userName;
};

/// Identifies a call for cancel(); never 0.
using CallId = uint64_t;

class BackendClient {
public:
    using FindCallback = std::function<void(Result<std::vector<Record>>)>;
    using CountCallback = std::function<void(Result<int64_t>)>;
    using SaveCallback = std::function<void(Result<Record>)>;
    using UserCallback = std::function<void(Result<User>)>;
    using DoneCallback = std::function<void(std::optional<Error>)>;

    virtual ~BackendClient() = default;

    /// Records matching `query`, in its order.
    virtual CallId find(FindQuery query, FindCallback done) = 0;
    /// The number of records of the query's class whose field is greater than its value.
    virtual CallId count(CountQuery query, CountCallback done) = 0;
    /// A record without an object id is created: the answer carries the new id and its write
    /// key. A record with an id overwrites the stored record of that id, which needs the write
    /// key issued when it was created: the record's own `writeKey`, or else the key this client
    /// remembers from having created (or last overwritten) that record.
    virtual CallId save(Record record, SaveCallback done) = 0;

    /// Creates an account; on success the new user is logged in.
    virtual CallId signUp(std::string userName, std::string password, UserCallback done) = 0;
    /// On success the user is the current user, also after a restart of the game.
    virtual CallId logIn(std::string userName, std::string password, UserCallback done) = 0;
    /// Ends the session on the service; on success there is no current user.
    virtual CallId logOut(DoneCallback done) = 0;
    /// The logged-in user, or none. Changes only inside poll().
    virtual std::optional<User> currentUser() const = 0;

    /// Runs the callbacks of every call that has finished or timed out since the last poll.
    virtual void poll() = 0;
    /// Forgets a pending call: its callback will not run. False when it was no longer pending.
    virtual bool cancel(CallId id) = 0;
    /// Calls whose callbacks have not run yet.
    virtual size_t pendingCalls() const = 0;
    /// Time a call may take before it fails with a timeout; applies to calls made afterwards.
    virtual void setTimeout(std::chrono::milliseconds timeout) = 0;
    /// Deterministic runs (headless, replays): every call's outcome arrives at the first poll()
    /// after the call, which waits for it (up to the timeout), so the frame an answer lands on
    /// depends only on when it was asked, never on how fast the service was.
    virtual void setLockstep(bool on) { (void)on; }
    /// Stops every call in flight and takes no more (callbacks never run). True when none runs
    /// any more within `limit`; false when one is still stuck on the network, in which case the
    /// client must not be destroyed before it returns (quitting may leave it to the exit).
    virtual bool close(std::chrono::milliseconds limit) {
        (void)limit;
        return true;
    }
};

} // namespace eng::net
