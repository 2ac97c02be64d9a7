#include "engine/net/CallQueue.h"

#include <algorithm>

namespace eng::net {

CallQueue::CallQueue(size_t workers) {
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
}

bool CallQueue::waitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return running_ == 0; });
}

uint64_t CallQueue::submit(Job job, Delivery onTimeout, std::chrono::milliseconds timeout) {
    uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        pending_[id] = Pending{Clock::now() + timeout, std::move(onTimeout)};
        tasks_.push_back({id, std::move(job)});
    }
    wake_.notify_one();
    return id;
}

uint64_t CallQueue::deliverLater(Delivery delivery) {
    std::lock_guard lock(mutex_);
    uint64_t id = nextId_++;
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
        std::lock_guard lock(mutex_);
        --running_;
        idle_.notify_all();
        if (stopping_) return;
        if (pending_.count(task.id)) ready_.emplace_back(task.id, std::move(delivery));
    }
}

void CallQueue::poll() {
    std::vector<Delivery> due;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, delivery] : ready_) {
            if (pending_.erase(id)) due.push_back(std::move(delivery));
        }
        ready_.clear();
        const auto now = Clock::now();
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
    return pending_.erase(id) > 0;
}

size_t CallQueue::pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

} // namespace eng::net
