/*
 * Polls an effect's object tree in each late update and destroys the owner once nothing in it is
 * playing or its age limit has passed.
 */
#include "engine/fx/OneShotEffect.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"

#include <vector>

namespace eng {

// Walks the tree with an explicit stack and stops at the first enabled piece still running; a tree
// with none counts as finished.
bool OneShotEffect::finished() const {
    std::vector<const GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Pieces switched off count as done: they will not play unless someone turns them on.
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get()))
                if (ps->enabled() && ps->isAlive()) return false;
            if (auto* sa = dynamic_cast<SkeletonAnimation*>(c.get()))
                if (sa->enabled() && !sa->state().isIdle()) return false;
        }
        for (const auto& ch : o->children())
            stack.push_back(ch.get());
    }
    return true;
}

void OneShotEffect::lateUpdate() {
    // Scaled time, so the age stands still while the game is paused.
    age_ += Time::deltaTime();
    bool expired = maxLifetime_ > 0 && age_ >= maxLifetime_;
    if (expired || finished()) GameObject::destroy(&gameObject());
}

} // namespace eng
