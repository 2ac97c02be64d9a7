// Plain value types of the physics layer.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace eng {

class Collider2D;
class GameObject;

enum class BodyType { Dynamic, Kinematic, Static };

/// Force: acts during the next physics step only (dv = F * step / mass). Impulse: dv = J / mass
/// at once.
enum class ForceMode { Force, Impulse };

/// Which contacts count for Rigidbody2D::isTouching. The normal is the contact normal pointing
/// from the other collider towards this body, as an angle in degrees (90 = straight up).
struct ContactFilter2D {
    bool useNormalAngle = false;
    float minNormalAngle = 0, maxNormalAngle = 360;
    bool useLayerMask = false;
    uint32_t layerMask = 0xFFFFFFFFu;
    bool useTriggers = false;

    /// Accepts contacts from something below: standing on a floor's top, not touching its side.
    static ContactFilter2D ground(float maxTiltDegrees = 45) {
        ContactFilter2D f;
        f.useNormalAngle = true;
        f.minNormalAngle = 90 - maxTiltDegrees;
        f.maxNormalAngle = 90 + maxTiltDegrees;
        return f;
    }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;
    Vec2 point;
    Vec2 normal;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace eng
