#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {

struct ScheduledCall {
    std::weak_ptr<LifeToken> owner;
    double due;
    uint64_t seq;
    std::function<void()> fn;
};

struct RunningRoutine {
    Ref<Component> owner;
    std::unique_ptr<Routine> routine;
};

struct RuntimeState {
    std::vector<RunningRoutine> routines;
    // Routines stopped while they may be in the middle of a step (a routine that stops its own
    // component's routines): freed once no step is running, at the end of runRoutines.
    std::vector<std::unique_ptr<Routine>> stoppedRoutines;
    size_t waitingChecked = SIZE_MAX; // pending starts that were all found inactive
    uint64_t activationsSeen = ~0ull;
    int batchDepth = 0;
    std::vector<Component*> pendingAwake;     // created inside a batch
    std::vector<Ref<Component>> pendingStart; // awoken, not started
    std::vector<ScheduledCall> calls;
    uint64_t seq = 0;
};

RuntimeState& rt() {
    static RuntimeState s;
    return s;
}

void flushAwake() {
    auto& s = rt();
    while (!s.pendingAwake.empty()) {
        std::vector<Component*> batch;
        batch.swap(s.pendingAwake);
        // Components removed before the batch ended were marked dead; their memory may be gone,
        // so only the token is read (through a Ref taken now would be too late): we rely on the
        // fact that nothing frees objects before the end of the frame.
        for (Component* c : batch) {
            if (!c->lifeToken()->alive) continue;
            if (c->gameObject().activeInHierarchy() && !c->hasAwoken()) Runtime::wake(c);
        }
    }
}

template <class Fn> void forEachLiveComponent(uint8_t hook, Fn&& fn) {
    // Index loops: components added during the pass are appended and skipped by the start gate.
    // Each scene keeps the components with a hook apart, in registry order.
    for (auto& scene : SceneManager::openScenes()) {
        auto& reg = scene->hooked(hook);
        size_t n = reg.size();
        for (size_t i = 0; i < n && i < reg.size(); ++i) {
            Component* c = reg[i];
            if (!c || !c->lifeToken()->alive || !c->hasStarted() || !c->isActiveAndEnabled())
                continue;
            fn(c);
        }
    }
}

} // namespace

Runtime::Batch::Batch() {
    ++rt().batchDepth;
}
Runtime::Batch::~Batch() {
    if (--rt().batchDepth == 0) flushAwake();
}

void Runtime::componentAdded(Component* c) {
    if (rt().batchDepth > 0) {
        rt().pendingAwake.push_back(c);
        return;
    }
    if (c->gameObject().activeInHierarchy()) wake(c);
}

void Runtime::wake(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    c->awake();
    rt().pendingStart.emplace_back(c);
}

void Runtime::runStarts() {
    auto& s = rt();
    // Only components waiting for their object to become active are left, and nothing was
    // activated or woken since they were last looked at: none can start this frame.
    if (s.pendingStart.size() == s.waitingChecked && s.activationsSeen == activationEpoch()) return;
    std::vector<Ref<Component>> waiting;
    std::vector<Ref<Component>> list;
    list.swap(s.pendingStart);
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(r);
            continue;
        }
        c->started_ = true;
        c->start();
    }
    // Components woken during these starts begin next frame, after the ones still waiting.
    size_t stillWaiting = waiting.size();
    waiting.insert(waiting.end(), s.pendingStart.begin(), s.pendingStart.end());
    s.pendingStart.swap(waiting);
    s.waitingChecked = s.pendingStart.size() == stillWaiting ? stillWaiting : SIZE_MAX;
    s.activationsSeen = activationEpoch();
}

void Runtime::notifyDestroy(Component* c) {
    if (c->destroyNotified_) return;
    c->destroyNotified_ = true;
    if (c->awoken_) c->onDestroy();
}

void Runtime::runFixedUpdates() {
    forEachLiveComponent(Component::kFixedUpdateHook, [](Component* c) { c->fixedUpdate(); });
}

void Runtime::runUpdates() {
    forEachLiveComponent(Component::kUpdateHook, [](Component* c) { c->update(); });
}

void Runtime::runAnimationUpdates() {
    forEachLiveComponent(Component::kAnimationHook, [](Component* c) { c->animationUpdate(); });
}

void Runtime::runLateUpdates() {
    forEachLiveComponent(Component::kLateUpdateHook, [](Component* c) { c->lateUpdate(); });
}

void Runtime::broadcastApplicationPause(bool paused) {
    for (auto& scene : SceneManager::openScenes()) {
        auto& reg = scene->registry();
        size_t n = reg.size();
        for (size_t i = 0; i < n && i < reg.size(); ++i) {
            Component* c = reg[i];
            if (!c || !c->lifeToken()->alive || !c->awoken_ || !c->isActiveAndEnabled()) continue;
            c->onApplicationPause(paused);
        }
    }
}

void Runtime::schedule(Component* owner, std::function<void()> fn, float seconds) {
    auto& s = rt();
    s.calls.push_back({owner->lifeToken(), Time::time() + double(seconds), s.seq++, std::move(fn)});
}

size_t Runtime::pendingInvokes() {
    return rt().calls.size();
}

void Runtime::startRoutine(Component* owner, Routine routine) {
    // Listed before its first steps, so that a stop inside them finds it.
    auto& list = rt().routines;
    list.push_back({Ref<Component>(owner), std::make_unique<Routine>(std::move(routine))});
    Routine* r = list.back().routine.get();
    if (r->step()) return;
    // Finished within its first steps (unless a stop took it meanwhile).
    for (auto& e : list)
        if (e.routine.get() == r) e.routine.reset();
}

void Runtime::stopRoutines(Component* owner) {
    auto& s = rt();
    for (auto& r : s.routines)
        if (r.routine && r.owner.get() == owner) s.stoppedRoutines.push_back(std::move(r.routine));
}

void Runtime::runRoutines() {
    auto& list = rt().routines;
    // Routines started during this pass wait for the next frame.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i].owner.get();
        if (!c || !c->gameObject().activeInHierarchy()) {
            list[i].routine.reset();
            continue;
        }
        if (list[i].routine && !list[i].routine->step()) list[i].routine.reset();
    }
    std::erase_if(list, [](const RunningRoutine& r) { return !r.routine; });
    rt().stoppedRoutines.clear();
}

void Runtime::runInvokes() {
    auto& s = rt();
    double now = Time::time();
    // Take the due calls out first: a call may schedule more, which wait for a later frame.
    std::vector<ScheduledCall> due;
    auto keep = std::partition(s.calls.begin(), s.calls.end(),
                               [&](const ScheduledCall& c) { return c.due > now; });
    std::move(keep, s.calls.end(), std::back_inserter(due));
    s.calls.erase(keep, s.calls.end());
    std::sort(due.begin(), due.end(), [](const ScheduledCall& a, const ScheduledCall& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& c : due) {
        auto t = c.owner.lock();
        if (t && t->alive) c.fn();
    }
    // Drop calls whose owner died meanwhile so the list does not grow with dead entries.
    std::erase_if(s.calls, [](const ScheduledCall& c) {
        auto t = c.owner.lock();
        return !t || !t->alive;
    });
}

void Runtime::endOfFrame() {
    for (auto& scene : SceneManager::openScenes())
        scene->flushDestroyed();
    SceneManager::applyPending();
}

void Runtime::reset() {
    SceneManager::closeAll();
    auto& s = rt();
    s.pendingAwake.clear();
    s.pendingStart.clear();
    s.calls.clear();
    s.routines.clear();
    s.stoppedRoutines.clear();
    s.batchDepth = 0;
    s.waitingChecked = SIZE_MAX;
    s.activationsSeen = ~0ull;
}

} // namespace eng
