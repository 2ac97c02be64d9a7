// Removes a short effect (a hit spark, a landing puff) once it has played: when every particle
// system in its object tree is done (not playing, no particles left) and every skeleton
// animation in it is idle (no looping entry, nothing queued or fading), the object destroys
// itself. A looping piece never ends by itself; maxLifetime bounds such effects when wanted.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class OneShotEffect : public Component {
public:
    /// `maxLifetime` > 0: destroyed after that many seconds of game time at the latest.
    explicit OneShotEffect(float maxLifetime = 0) : maxLifetime_(maxLifetime) {}
    const char* typeName() const override { return "OneShotEffect"; }

    /// Whether everything in the object tree finished playing.
    bool finished() const;

    void lateUpdate() override;

private:
    float maxLifetime_;
    float age_ = 0;
};

} // namespace eng
