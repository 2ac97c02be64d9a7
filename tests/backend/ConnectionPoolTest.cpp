/*
 * Checks the pool against fake connections that only carry a number and a flag. Each test gives
 * the pool a size, an opener that numbers what it opens and a check that reads the flag, so the
 * numbers tell whether a lease got an old connection or a new one. Leases go back when they leave
 * scope, which is why the inner blocks matter.
 */
#include "backend/storage/ConnectionPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace backend {
namespace {

struct FakeConnection {
    int id;
    bool lost = false;
};

using Pool = ConnectionPool<FakeConnection>;

// The pool holds one connection, so all four threads must queue behind `held`; the end of the
// inner block starts the chain.
TEST(ConnectionPool, WaitersAreServedInTheOrderTheyCame) {
    std::atomic<int> opened{0};
    Pool pool(
        1, [&] { return std::make_unique<FakeConnection>(FakeConnection{++opened}); },
        [](const FakeConnection& c) { return !c.lost; }, nullptr);
    std::vector<int> order;
    std::mutex orderMutex;
    std::vector<std::thread> waiters;
    {
        auto held = pool.acquire();
        for (int i = 0; i < 4; ++i) {
            waiters.emplace_back([&, i] {
                auto lease = pool.acquire();
                // The lock is declared after the lease and so released before it: the index is
                // noted while the only connection is still held, and the next waiter cannot get in
                // first.
                std::lock_guard lock(orderMutex);
                order.push_back(i);
            });
            // Each waiter is queued before the next one starts.
            while (pool.waiting() != size_t(i) + 1)
                std::this_thread::yield();
        }
    }
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(opened.load(), 1) << "the one connection was handed on, not reopened";
}

TEST(ConnectionPool, ALostConnectionIsReplacedAndAFailedOpenFreesItsPlace) {
    int opened = 0;
    bool failNext = false;
    Pool pool(
        1,
        [&] {
            if (failNext) {
                failNext = false;
                // Thrown before `opened` is raised, so the next good open is number 2.
                throw std::runtime_error("database down");
            }
            return std::make_unique<FakeConnection>(FakeConnection{++opened});
        },
        [](const FakeConnection& c) { return !c.lost; }, nullptr);
    {
        auto a = pool.acquire();
        EXPECT_EQ(a->id, 1);
        a->lost = true;
    }
    failNext = true;
    EXPECT_THROW(pool.acquire(), std::runtime_error);
    auto b = pool.acquire(); // the failed open did not keep the only place
    EXPECT_EQ(b->id, 2);
}

TEST(ConnectionPool, ACallerThatMustNotWaitGetsOnlyAnIdleConnection) {
    int opened = 0;
    Pool pool(
        2, [&] { return std::make_unique<FakeConnection>(FakeConnection{++opened}); },
        [](const FakeConnection& c) { return !c.lost; }, nullptr);
    EXPECT_FALSE(pool.tryAcquireIdle()) << "none is open yet: opening one would wait";
    {
        auto a = pool.acquire();
        EXPECT_FALSE(pool.tryAcquireIdle()) << "the only open one is in use";
    }
    auto idle = pool.tryAcquireIdle();
    ASSERT_TRUE(idle);
    EXPECT_EQ((*idle)->id, 1);
    idle.reset(); // handed back like any lease
    // The pool has room for two, yet the idle connection is preferred to opening another.
    EXPECT_EQ(pool.acquire()->id, 1);
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace backend
