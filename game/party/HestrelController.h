// Hestrel: a sickle thrown at the press, and a second one when the attack animation reaches its
// throw ("originalThrowAttack").
#pragma once

#include "game/party/PlayerControllerParent.h"

namespace eng {
class TrackEntry;
struct Event;
struct EventData;
} // namespace eng

class HestrelController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "HestrelController"; }

    /// Set in the template: the sickle.
    const eng::Template* attackeffect = nullptr;
    float adjustposx = 0;
    float adjustposy = 0;
    /// The skeleton's "originalThrowAttack" event, looked up on the first frame (may be none).
    const eng::EventData* eventData = nullptr;

    /// The character set-up, then the launch offset.
    void awake() override;
    /// Looks up the throw event and registers the handler.
    void start() override;
    /// Throws one sickle, with the swing.
    void originalAttack() override;
    void originalAttackComplete() override;

private:
    /// Logs every event; the throw event throws a second sickle.
    void HandleAnimationStateEvent(eng::TrackEntry& entry, const eng::Event& e);
};
