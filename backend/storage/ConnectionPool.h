// A bounded pool of database connections that hands them out first come, first served: a
// released connection goes straight to the longest waiter, so no request starves while newer
// ones barge ahead (a plain condition variable lets them, and the tail latency shows it).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace backend {

template <class Connection> class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;
    /// Whether a connection handed back may be used again (a lost one is closed instead).
    using Healthy = std::function<bool(const Connection&)>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c)
            : pool_(pool), c_(std::move(c)) {}
        ~Lease() {
            if (c_) pool_.release(std::move(c_));
        }
        Lease(Lease&& other) noexcept : pool_(other.pool_), c_(std::move(other.c_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> c_;
    };

    /// `first` is an already open connection (opening it checked the settings).
    ConnectionPool(size_t max, Factory open, Healthy healthy, std::unique_ptr<Connection> first)
        : max_(max ? max : 1), open_(std::move(open)), healthy_(std::move(healthy)) {
        if (first) {
            idle_.push_back(std::move(first));
            count_ = 1;
        }
    }

    /// A connection for this thread alone until the lease ends; waits when all are in use.
    /// Throws what opening a connection throws.
    Lease acquire() {
        std::unique_lock lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
        if (count_ < max_) {
            ++count_;
            lock.unlock();
            return Lease(*this, openReserved());
        }
        Waiter w;
        waiters_.push_back(&w);
        w.cv.wait(lock, [&] { return w.ready; });
        if (w.connection) return Lease(*this, std::move(w.connection));
        // A connection was closed: its place was reserved for us to open a new one.
        lock.unlock();
        return Lease(*this, openReserved());
    }

    /// An idle connection at once, or none: for a caller that must not wait, neither for a
    /// connection to come back nor for a new one to open.
    std::optional<Lease> tryAcquireIdle() {
        std::unique_lock lock(mutex_);
        if (idle_.empty()) return std::nullopt;
        auto c = std::move(idle_.back());
        idle_.pop_back();
        lock.unlock();
        return std::optional<Lease>(std::in_place, *this, std::move(c));
    }

    /// Threads waiting for a connection now.
    size_t waiting() const {
        std::lock_guard lock(mutex_);
        return waiters_.size();
    }

private:
    struct Waiter {
        std::condition_variable cv;
        std::unique_ptr<Connection> connection;
        bool ready = false;
    };

    std::unique_ptr<Connection> openReserved() {
        try {
            return open_();
        } catch (...) {
            std::lock_guard lock(mutex_);
            --count_;
            passOnPlace();
            throw;
        }
    }

    // With the lock held: a free place (no connection) goes to the first waiter, who opens one.
    void passOnPlace() {
        if (waiters_.empty()) return;
        Waiter* w = waiters_.front();
        waiters_.pop_front();
        ++count_;
        w->ready = true;
        w->cv.notify_one();
    }

    void release(std::unique_ptr<Connection> c) {
        std::lock_guard lock(mutex_);
        if (!healthy_(*c)) {
            c.reset();
            --count_;
            passOnPlace();
            return;
        }
        if (!waiters_.empty()) {
            Waiter* w = waiters_.front();
            waiters_.pop_front();
            w->connection = std::move(c);
            w->ready = true;
            w->cv.notify_one();
            return;
        }
        idle_.push_back(std::move(c));
    }

    const size_t max_;
    Factory open_;
    Healthy healthy_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::deque<Waiter*> waiters_;
    size_t count_ = 0;
};

} // namespace backend
