/*
 * Compares the bounding box of the seam's own segment with those of its active siblings on every
 * late update, and switches the sprite only when the answer changes.
 */
#include "game/world/FloorJointController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace {

/// The world bounding box of a segment's contact shape.
bool boundsOf(const eng::GameObject& o, eng::Bounds& out) {
    const auto* c = o.getComponent<eng::Collider2D>();
    if (!c) return false;
    out = c->bounds();
    return true;
}

} // namespace

void FloorJointController::lateUpdate() {
    auto* sprite = gameObject().getComponent<eng::SpriteRenderer>();
    eng::GameObject* own = segment.get();
    eng::GameObject* chain = own ? own->parent() : nullptr;
    eng::Bounds mine;
    // Stays false when the sprite, segment, parent or contact shape is missing, so a seam that
    // cannot be judged is hidden.
    bool joined = false;
    if (sprite && chain && boundsOf(*own, mine)) {
        for (auto& other : chain->children()) {
            if (other.get() == own || other->isDestroyed() || !other->activeInHierarchy()) continue;
            eng::Bounds b;
            if (!boundsOf(*other, b)) continue;
            // With this segment's right end at 10 and top at 2, a sibling starting at 10.04 with
            // its top at 2.08 joins; one with its top at 2.2 does not.
            if (std::fabs(b.min.x - mine.max.x) <= kJoinedGap &&
                std::fabs(b.max.y - mine.max.y) <= kJoinedStep) {
                joined = true;
                break;
            }
        }
    }
    if (sprite && sprite->enabled() != joined) sprite->setEnabled(joined);
}
