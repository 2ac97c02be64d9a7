// Components and the lifecycle hooks the engine calls. Every hook runs on the main thread.
//
//  awake()        once, when the component's object is first active after it was created (for
//                 templates: after the whole copy is built and placed). May look up other
//                 objects and components; others of the same copy may not have woken yet.
//  start()        once, at the beginning of the first frame after creation in which the object is
//                 active, before any update or physics step of that frame. By then whoever created
//                 the object has finished setting it up.
//  update()       each frame, while active.
//  fixedUpdate()  each physics step (0.02 s of game time), while active, before the world steps.
//  animationUpdate()
//                 each frame after every update(): animation players advance here and fire their
//                 events and completions.
//  lateUpdate()   each frame after animation: camera rigs and layout.
//  onTriggerEnter / onTriggerStay(other)
//                 a contact of a trigger collider of this object began / continues; dispatched
//                 after the physics step, never inside the physics engine. Only colliders on this
//                 very object count, not those of children. May create and destroy freely.
//  onCollisionEnter(collision)
//                 a solid contact of a collider of this object began; as above.
//  onApplicationPause(paused)
//                 the application went to the background (true) or came back (false).
//  onDestroy()    when the object is removed at the end of the frame in which it was destroyed,
//                 or when its scene closes. Must not create objects.
//
// The frame loop calls a per-frame hook (update, fixedUpdate, animationUpdate, lateUpdate) only
// on components whose class, or a class between it and Component, declares it: addComponent<T>
// sees the concrete type and notes which hooks it has. An override may call its base class's
// version freely, whether that base declares the hook or not.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace eng {

class Collider2D;

struct Collision2D {
    GameObject* other = nullptr;
    Collider2D* otherCollider = nullptr;
    Collider2D* collider = nullptr; // this object's collider
    Vec2 normal;                    // points from the other object towards this one
    Vec2 point;
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void animationUpdate() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerStay(GameObject& /*other*/) {}
    virtual void onCollisionEnter(const Collision2D& /*collision*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}
    /// Called when the object becomes active or inactive in the hierarchy, or when `enabled`
    /// changes. Engine components use it to show or hide what they own.
    virtual void onActiveChanged(bool /*active*/) {}
    /// Name used in logs and dumps.
    virtual const char* typeName() const { return "Component"; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    /// Calls `method` on this component after `seconds` of game time (the time scale applies;
    /// at 0 the call waits). Dropped if the component is destroyed first.
    template <class T> void invoke(void (T::*method)(), float seconds) {
        T* self = static_cast<T*>(this);
        scheduleCall([self, method] { (self->*method)(); }, seconds);
    }
    void scheduleCall(std::function<void()> fn, float seconds);
    /// Runs `routine` on the frame loop: its first steps now, then once per frame after the
    /// updates until it ends, this component is destroyed, or its object becomes inactive.
    void startRoutine(Routine routine);
    /// Stops every routine this component started.
    void stopAllRoutines();

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    /// awake() has run.
    bool hasAwoken() const { return awoken_; }
    /// start() has run.
    bool hasStarted() const { return started_; }

    enum Hook : uint8_t {
        kUpdateHook = 1,
        kFixedUpdateHook = 2,
        kAnimationHook = 4,
        kLateUpdateHook = 8,
        kAllHooks = 15
    };
    /// The per-frame hooks the frame loop calls on this component.
    uint8_t frameHooks() const { return frameHooks_; }

    /// The per-frame hooks a component of class T has: those that T, or a class between T and
    /// Component, declares. A hook whose declaration T hides from the engine (private or
    /// protected) counts as declared, so that nothing that may be used is skipped.
    template <class T> static constexpr uint8_t frameHooksOf();

protected:
    /// Bodies and colliders say so in their constructors: whatever changes their object or
    /// what lies above it may change the physics world (see physicsInputEpoch).
    void markPhysicsInput() { physicsInput_ = true; }

private:
    friend class GameObject;
    friend class Runtime;

    void bind(GameObject* owner) { owner_ = owner; }
    void markDestroyed() { token_->alive = false; }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyNotified_ = false;
    uint8_t frameHooks_ = kAllHooks;
    bool physicsInput_ = false;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

namespace detail {
// Each test is true when the hook T finds is Component's own. The requires-expression fails
// (and so the hook counts as declared) when T's declaration is out of reach.
template <class T>
concept InheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::update), void (Component::*)()>;
};
template <class T>
concept InheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
};
template <class T>
concept InheritsAnimationUpdate = requires {
    requires std::is_same_v<decltype(&T::animationUpdate), void (Component::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
};
} // namespace detail

template <class T> constexpr uint8_t Component::frameHooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t hooks = kAllHooks;
    if constexpr (detail::InheritsUpdate<T>) hooks &= ~kUpdateHook;
    if constexpr (detail::InheritsFixedUpdate<T>) hooks &= ~kFixedUpdateHook;
    if constexpr (detail::InheritsAnimationUpdate<T>) hooks &= ~kAnimationHook;
    if constexpr (detail::InheritsLateUpdate<T>) hooks &= ~kLateUpdateHook;
    return hooks;
}

/// Game behaviours derive from Behaviour; the name says "this is game logic", the hooks are the
/// same as every component's.
using Behaviour = Component;

} // namespace eng
