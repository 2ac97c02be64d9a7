// Runs blocking jobs on a few worker threads and hands their outcomes back to the thread that
// calls poll(). Each call has a deadline: when it passes before the outcome is handed back, the
// call's timeout delivery runs instead and the late outcome is dropped; a job whose deadline
// passed while it still waited for a worker is not run at all.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace eng::net {

class CallQueue {
public:
    using Delivery = std::function<void()>;
    /// Runs on a worker; `worker` is the index (0 .. workers-1) of the thread that runs it.
    using Job = std::function<Delivery(size_t worker)>;
    using Clock = std::chrono::steady_clock;

    explicit CallQueue(size_t workers);
    /// Drops pending calls and joins the workers, after the jobs they are running return.
    ~CallQueue();
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;

    /// Queues `job`; its returned delivery, or `onTimeout` after `timeout`, runs in poll().
    uint64_t submit(Job job, Delivery onTimeout, std::chrono::milliseconds timeout);
    /// Queues a delivery that needs no worker (an outcome known at once); runs in the next poll.
    uint64_t deliverLater(Delivery delivery);
    /// Runs every delivery that is due, oldest first, on the calling thread. Deliveries may
    /// submit further calls.
    void poll();
    /// Drops pending calls and takes no more: the workers end once the jobs they are running
    /// return. Idempotent; the destructor does it too.
    void stop();
    /// Waits at most `limit` for the running jobs to return. True when none runs.
    bool waitIdle(std::chrono::milliseconds limit);
    /// The call's delivery will not run. False when it was not pending.
    bool cancel(uint64_t id);
    size_t pending() const;
    size_t workerCount() const { return threads_.size(); }
    /// Lockstep (deterministic runs): poll() hands out the outcome of every call made before
    /// it, waiting there for calls still running (each at most until its deadline), in the order
    /// they were made; an outcome then arrives on the poll after its call whatever the wall
    /// clock says, so a replay sees each answer on the same frame as its recording.
    void setLockstep(bool on);

private:
    struct Pending {
        Clock::time_point deadline;
        Delivery onTimeout;
    };
    struct Task {
        uint64_t id;
        Job job;
    };

    void workerLoop(size_t index);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::condition_variable finished_; // a job's outcome became ready
    bool stopping_ = false;
    bool lockstep_ = false;
    size_t running_ = 0;
    uint64_t nextId_ = 1;
    std::deque<Task> tasks_;
    std::unordered_map<uint64_t, Pending> pending_;
    std::vector<std::pair<uint64_t, Delivery>> ready_;
    std::vector<std::thread> threads_;
};

} // namespace eng::net
