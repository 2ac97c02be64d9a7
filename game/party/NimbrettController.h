// Nimbrett: a machine-gun burst over the close-range attack area, which stays on until the
// animation's "endOfAttack" event (not merely until the animation ends).
#pragma once

#include "game/party/PlayerControllerParent.h"

namespace eng {
class TrackEntry;
struct Event;
} // namespace eng

class NimbrettController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "NimbrettController"; }

    /// Set at creation as for the launching characters; the burst does not use them.
    float adjustposx = 0;
    float adjustposy = 0;

    /// The character set-up, the offset, and the handler on the skeleton's events.
    void awake() override;
    /// The attack area on, with the burst.
    void originalAttack() override;
    /// Nothing: the area stays on until "endOfAttack".
    void originalAttackComplete() override;

private:
    /// "endOfAttack": every effect silenced, the area off, the pistol cocked.
    void TrackEntryEvent(eng::TrackEntry& entry, const eng::Event& e);
};
