// Galvessa: throws her object when the attack animation reaches its "originalAttack" event.
#pragma once

#include "game/party/PlayerControllerParent.h"

namespace eng {
class TrackEntry;
struct Event;
} // namespace eng

class GalvessaController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "GalvessaController"; }

    /// Set in the template: the thrown object.
    const eng::Template* attackeffect = nullptr;
    float adjustposx = 0;
    float adjustposy = 0;

    /// The character set-up, then the launch offset.
    void awake() override;
    /// Registers the throw on the skeleton's events.
    void start() override;
    /// The throw comes from the animation's event: nothing at the press.
    void originalAttack() override;
    void originalAttackComplete() override;

private:
    /// "originalAttack": the throw, with the swing.
    void TrackEntryEvent(eng::TrackEntry& entry, const eng::Event& e);
};
