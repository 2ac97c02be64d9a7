/*
 * Each call is split in two under one id: a task for a worker and a pending entry that says
 * whether its outcome still counts. A worker runs the task without the lock and puts the returned
 * delivery in ready_; poll() then runs it on its own thread. Removing the pending entry settles a
 * call, so whichever of outcome, deadline, cancel() or stop() does so first wins.
 */
#include "engine/net/CallQueue.h"

#include <algorithm>

namespace eng::net {

CallQueue::CallQueue(size_t workers) {
    // With no worker, submitted jobs would sit in the queue until they timed out.
    if (workers == 0) workers = 1;
    threads_.reserve(workers);
    for (size_t i = 0; i < workers; ++i)
        threads_.emplace_back([this, i] { workerLoop(i); });
}

CallQueue::~CallQueue() {
    stop();
    for (auto& t : threads_)
        t.join();
}

void CallQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
        pending_.clear();
        ready_.clear();
    }
    wake_.notify_all();
    finished_.notify_all();
}

bool CallQueue::waitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Queued tasks do not count, only jobs a worker is inside. After stop() the number can only
    // fall, because workers check stopping_ under the lock before they raise it.
    return idle_.wait_for(lock, limit, [this] { return running_ == 0; });
}

uint64_t CallQueue::submit(Job job, Delivery onTimeout, std::chrono::milliseconds timeout) {
    uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // The deadline runs from submission, so waiting for a worker uses it up: with a 10000 ms
        // timeout and 4000 ms in the queue, 6000 ms remain for the job.
        pending_[id] = Pending{Clock::now() + timeout, std::move(onTimeout)};
        tasks_.push_back({id, std::move(job)});
    }
    wake_.notify_one();
    return id;
}

uint64_t CallQueue::deliverLater(Delivery delivery) {
    std::lock_guard lock(mutex_);
    uint64_t id = nextId_++;
    // The largest time point keeps this call from expiring, so it needs no timeout delivery.
    pending_[id] = Pending{Clock::time_point::max(), nullptr};
    ready_.emplace_back(id, std::move(delivery));
    return id;
}

void CallQueue::workerLoop(size_t index) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            auto it = pending_.find(task.id);
            // Cancelled, or its deadline passed while it waited: running it now would act on
            // the caller's behalf after the caller was told it failed.
            if (it == pending_.end() || Clock::now() >= it->second.deadline) continue;
            ++running_;
        }
        Delivery delivery = task.job(index);
        {
            std::lock_guard lock(mutex_);
            --running_;
            idle_.notify_all();
            if (stopping_) return;
            // A call cancelled or timed out while its job ran has no entry left, and its outcome
            // is dropped here.
            if (pending_.count(task.id)) ready_.emplace_back(task.id, std::move(delivery));
        }
        finished_.notify_all();
    }
}

void CallQueue::setLockstep(bool on) {
    std::lock_guard lock(mutex_);
    lockstep_ = on;
}

void CallQueue::poll() {
    std::vector<Delivery> due;
    {
        std::unique_lock lock(mutex_);
        if (lockstep_) {
            // Every call made so far is handed out now: wait for those still running.
            std::vector<std::pair<uint64_t, Clock::time_point>> waiting;
            for (auto& [id, p] : pending_)
                waiting.emplace_back(id, p.deadline);
            // Ids grow with each call, so sorting by id restores the order of the calls, which the
            // unordered map does not keep.
            std::sort(waiting.begin(), waiting.end());
            auto isReady = [this](uint64_t id) {
                return std::any_of(ready_.begin(), ready_.end(),
                                   [id](const auto& r) { return r.first == id; });
            };
            for (auto& entry : waiting) {
                // Named apart: not every compiler the game builds with captures a binding.
                const uint64_t id = entry.first;
                // Waiting releases the mutex, which lets workers store their outcomes. Deadlines
                // are absolute, so the waits overlap: two calls both due in 10 s hold poll() for
                // 10 s at most, not 20.
                finished_.wait_until(lock, entry.second, [&] {
                    return stopping_ || !pending_.count(id) || isReady(id);
                });
            }
            std::vector<uint64_t> order;
            for (auto& [id, deadline] : waiting)
                if (pending_.count(id)) order.push_back(id);
            for (uint64_t id : order) {
                auto r = std::find_if(ready_.begin(), ready_.end(),
                                      [id](const auto& e) { return e.first == id; });
                auto it = pending_.find(id);
                if (r != ready_.end()) {
                    due.push_back(std::move(r->second));
                    ready_.erase(r);
                } else {
                    due.push_back(std::move(it->second.onTimeout));
                }
                pending_.erase(it);
            }
            ready_.clear();
            // Deliveries may submit further calls, which lock this same mutex.
            lock.unlock();
            for (auto& d : due)
                if (d) d();
            return;
        }
        for (auto& [id, delivery] : ready_) {
            // Outcomes go before deadlines, so one that is ready by this poll is delivered even if
            // its deadline has just passed.
            if (pending_.erase(id)) due.push_back(std::move(delivery));
        }
        ready_.clear();
        const auto now = Clock::now();
        // Ids are collected first because erasing an entry inside the loop would invalidate its
        // iterator.
        std::vector<uint64_t> expired;
        for (auto& [id, p] : pending_)
            if (now >= p.deadline) expired.push_back(id);
        std::sort(expired.begin(), expired.end());
        for (uint64_t id : expired) {
            auto it = pending_.find(id);
            due.push_back(std::move(it->second.onTimeout));
            pending_.erase(it);
        }
    }
    for (auto& d : due)
        if (d) d();
}

bool CallQueue::cancel(uint64_t id) {
    std::lock_guard lock(mutex_);
    // A queued task or stored outcome may stay behind; it is skipped later for want of a pending
    // entry.
    return pending_.erase(id) > 0;
}

size_t CallQueue::pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

} // namespace eng::net
