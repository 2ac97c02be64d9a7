// Step routines: C++20 coroutines that run on the frame loop and wait between steps for a
// condition (an asynchronous result arriving), a delay in game time, some frames, or another
// routine. A component starts one with startRoutine(); it is stepped once per frame after the
// updates and stops when its component is destroyed or its object becomes inactive.
//
//   eng::Routine load() {
//       bool done = false;
//       client.find(q, [&](...) { ...; done = true; });
//       co_await eng::WaitUntil{[&] { return done; }};
//       co_await eng::WaitSeconds{0.1f};
//       co_await loadMore();   // another routine: starts now, this one waits for its end
//   }
//
// Locals captured by reference stay valid: the coroutine frame lives until the routine ends.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace eng::coro
#else
// The web build's libc++ still keeps coroutines under std::experimental.
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace eng::coro
#endif

#include <functional>
#include <memory>
#include <optional>

namespace eng {

struct WaitSeconds {
    float seconds;
};
struct WaitFrames {
    int frames;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        std::function<bool()> ready;
        std::unique_ptr<Routine> child;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        auto await_transform(WaitSeconds w);
        auto await_transform(WaitFrames w);
        auto await_transform(WaitUntil w);
        auto await_transform(Routine&& r);
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    /// Runs the routine up to its next wait if the current one is over. Returns false once the
    /// routine has finished.
    bool step();
    bool done() const { return !h_ || h_.done(); }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
struct SuspendWith {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
struct AwaitChild {
    Routine::promise_type* parent;
    bool await_ready() const noexcept { return false; }
    // The child runs its first steps at once; if it already finished, the parent goes on.
    bool await_suspend(coro::coroutine_handle<>) {
        if (!parent->child->step()) {
            parent->child.reset();
            return false;
        }
        return true;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

double routineNow();
long long routineFrame();

inline auto Routine::promise_type::await_transform(WaitSeconds w) {
    double until = routineNow() + double(w.seconds);
    ready = [until] { return routineNow() >= until; };
    return detail::SuspendWith{};
}
inline auto Routine::promise_type::await_transform(WaitFrames w) {
    long long until = routineFrame() + w.frames;
    ready = [until] { return routineFrame() >= until; };
    return detail::SuspendWith{};
}
inline auto Routine::promise_type::await_transform(WaitUntil w) {
    ready = std::move(w.condition);
    return detail::SuspendWith{};
}
inline auto Routine::promise_type::await_transform(Routine&& r) {
    child = std::make_unique<Routine>(std::move(r));
    return detail::AwaitChild{this};
}

} // namespace eng
