// Dravina: two pistol shots, fired when the attack animation reaches its shot events; each shot
// ejects a cartridge.
#pragma once

#include "game/party/PlayerControllerParent.h"

namespace eng {
class TrackEntry;
struct Event;
} // namespace eng

class DravinaController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "DravinaController"; }

    /// Set in the template.
    const eng::Template* bullet = nullptr;
    const eng::Template* cartridge = nullptr;
    float adjustposx = 0;
    float adjustposy = 0;

    /// The character set-up, the offset, and the shot handler on the skeleton's events.
    void awake() override;
    /// The shots come from the animation's events: nothing at the press.
    void originalAttack() override;
    void originalAttackComplete() override;

private:
    /// "FireGunShot1" / "FireGunShot2": a bullet, the swing and the pistol, a cartridge.
    void TrackEntryEvent(eng::TrackEntry& entry, const eng::Event& e);
};
