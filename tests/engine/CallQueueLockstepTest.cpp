// In lockstep (headless, replays) an answer arrives on the poll after its call, whatever the
// service's speed: the frame it lands on depends only on when it was asked.
#include "engine/net/CallQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using eng::net::CallQueue;
using namespace std::chrono_literals;

TEST(CallQueueLockstep, EveryCallMadeBeforeAPollIsHandedOutThereInTheOrderMade) {
    CallQueue q(3);
    q.setLockstep(true);
    std::vector<std::string> told;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    q.submit(
        [&](size_t) -> CallQueue::Delivery {
            std::this_thread::sleep_for(60ms);
            return [&] { told.push_back("slow"); };
        },
        [&] { told.push_back("slow timed out"); }, 10s);
    q.submit([&](size_t) -> CallQueue::Delivery { return [&] { told.push_back("fast"); }; },
             [&] { told.push_back("fast timed out"); }, 10s);
    // A service that never answers: its timeout is what the poll hands out.
    q.submit(
        [released](size_t) -> CallQueue::Delivery {
            released.wait();
            return [] {};
        },
        [&] { told.push_back("silent timed out"); }, 150ms);

    q.poll();
    EXPECT_EQ(told, (std::vector<std::string>{"slow", "fast", "silent timed out"}));
    EXPECT_EQ(q.pending(), 0u);
    release.set_value();

    // A call made while answers are handed out arrives at the next poll, not this one.
    told.clear();
    q.submit(
        [&](size_t) -> CallQueue::Delivery {
            return [&] {
                told.push_back("first");
                q.submit(
                    [&](size_t) -> CallQueue::Delivery { return [&] { told.push_back("then"); }; },
                    [] {}, 10s);
            };
        },
        [] {}, 10s);
    q.poll();
    EXPECT_EQ(told, (std::vector<std::string>{"first"}));
    q.poll();
    EXPECT_EQ(told, (std::vector<std::string>{"first", "then"}));
}

TEST(CallQueueLockstep, ACancelledCallIsNotWaitedFor) {
    CallQueue q(1);
    q.setLockstep(true);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool told = false;
    uint64_t id = q.submit(
        [released](size_t) -> CallQueue::Delivery {
            released.wait();
            return [] {};
        },
        [&] { told = true; }, 1h);
    EXPECT_TRUE(q.cancel(id));
    q.poll(); // returns at once: nothing it must hand out
    EXPECT_FALSE(told);
    release.set_value();
}

} // namespace
