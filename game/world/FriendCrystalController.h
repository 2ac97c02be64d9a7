// A friend crystal on a floor segment. A party member's body opens it: an opening flash shows
// and the crystal vanishes. The member joining is not done here: the crystal's object carries
// the tag "MagicalStone", and the same contact makes the party add a random character.
#pragma once

#include "engine/core/Component.h"

namespace eng {
struct Template;
}

class FriendCrystalController : public eng::Behaviour {
public:
    const char* typeName() const override { return "FriendCrystalController"; }

    /// Set in the template: the opening flash.
    const eng::Template* openflashobj = nullptr;

    /// Does nothing: the crystal needs no set-up.
    void awake() override {}
    /// A "Player" body opens the crystal; stomp and attack areas and everything else do not.
    void onTriggerEnter(eng::GameObject& other) override;
};
