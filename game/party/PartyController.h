// The party: up to four characters in a follow-the-leader line. The newest member leads; the
// others repeat its jumps at the same x positions. The party carries its line from map to map
// through the game state and ends the run when its last member is lost.
#pragma once

#include "engine/core/Component.h"

#include <array>
#include <vector>

namespace eng {
class VirtualCamera;
struct Template;
} // namespace eng

class PlayerControllerParent;

class PartyController : public eng::Behaviour {
public:
    /// Assigned when the class is first used (they are not compile-time constants).
    static float CHARACTER_DISTANCE_X;
    static float CHARACTER_DISTANCE_Y;

    const char* typeName() const override { return "PartyController"; }

    /// Set in the scene: one character template per character number.
    std::vector<const eng::Template*> playercharacter;
    /// Set in the scene: the run camera.
    eng::Ref<eng::VirtualCamera> vcamera;
    /// The slots (MAXPARTYMEMBER); an empty slot holds nothing.
    std::vector<eng::Ref<eng::GameObject>> partymember;
    int nowplayercnt = 0;
    eng::Vec3 firstcharapos;

    /// Builds the party from the game state.
    void awake() override;

    void addMember(int characternum);
    void addRandomMember();
    void setAddPartyPosition();
    void removeMember();
    void removeMember(int index);
    void setRemovePartyPosition();
    void setJumpPos(float pos);
    void setVitrualCamera();
    eng::Vec3 getPlayerPosition();
    int getPlayerCnt();
    void pushJumpButton();
    void pushAttackButton();
    void setGameOver();
    void gotoRankingScene();

    /// The character behaviour of a slot, or nullptr when the slot is empty or gone.
    PlayerControllerParent* member(int slot) const;
};
