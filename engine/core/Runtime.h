// The parts of the frame that belong to the object model: deferred awake, starts, updates,
// scheduled calls and end-of-frame clean-up. The application's frame loop (App) calls these in
// the documented order; tests may call them directly.
#pragma once

#include <functional>

namespace eng {

class Component;
class GameObject;

class Runtime {
public:
    /// Groups object creation so that awake runs once the whole group exists. Nestable.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static void componentAdded(Component* c);
    static void wake(Component* c);
    static void runStarts();
    static void runFixedUpdates();
    static void runInvokes();
    static void runUpdates();
    static void runAnimationUpdates();
    static void runLateUpdates();
    static void broadcastApplicationPause(bool paused);
    static void endOfFrame();
    /// Calls onDestroy once in the component's life, and only if it woke.
    static void notifyDestroy(Component* c);

    static void startRoutine(Component* owner, class Routine routine);
    static void stopRoutines(Component* owner);
    /// Steps every running routine once (after the updates).
    static void runRoutines();
    static void schedule(Component* owner, std::function<void()> fn, float seconds);
    static size_t pendingInvokes();

    /// Forgets every scene, schedule and pending start (tests).
    static void reset();
};

} // namespace eng
