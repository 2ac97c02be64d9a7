// A playable character: runs right at the run's speed, jumps and double-jumps, lands, bumps into
// floor sides, replays the leader's jumps when following, counts mileage and the magical gauge as
// leader, attacks, takes the hit that costs the party its leader, and clears the map at the goal.
// Every character template carries this behaviour or one of its subclasses (one per character
// with a special attack), which override originalAttack / originalAttackComplete.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <deque>

namespace eng {
class Rigidbody2D;
class BoxCollider2D;
class SkeletonAnimation;
class TrackEntry;
class VirtualCamera;
struct Template;
} // namespace eng

class PartyController;
class SEAudioManagerScript;

class PlayerControllerParent : public eng::Behaviour {
public:
    static constexpr int MAXJUMPCNT = 2;
    static constexpr float RUN_ANIMATION_SPEED = 2.0f;
    static constexpr float RUN_ANIMATION_UP = 0.1f;
    static constexpr float DAMAGE_INVINCIBLE_TIME = 1.0f;
    static constexpr float MAGICALADD_TIME = 0.1f;
    static constexpr float MAGICALPOWER_TIME = 5.0f;

    const char* typeName() const override { return "PlayerControllerParent"; }

    // Found at creation.
    eng::Ref<PartyController> partycontroller;
    eng::Ref<eng::SkeletonAnimation> skeletonanimation;
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<eng::GameObject> attackcollider;
    eng::Ref<eng::GameObject> tramplingcollider;
    eng::Ref<eng::GameObject> runeffect;
    eng::Ref<SEAudioManagerScript> seaudio;
    eng::Ref<eng::VirtualCamera> cvcamera;
    // Set in the template.
    eng::ContactFilter2D filter2d;
    const eng::Template* jumpupeffect = nullptr;
    const eng::Template* jumpdowneffect = nullptr;
    // Found at creation.
    eng::Ref<eng::GameObject> temporaryobj;

    float jumppower = 0;
    float movespeed = 0;
    bool attackflg = false;
    int jumpcnt = 0;
    bool jumpdownflg = false;
    float oldjumpypos = 0;
    bool isplayable = false;
    bool isdamage = false;
    float invincibleremain = 0;
    int oldrunposx = 0;
    bool iswallhit = false;
    bool magicalpowerspeedup = false;
    bool firstjumpbutton = false;
    bool firstattackbutton = false;
    float oldmagicaladdtime = 0;
    std::deque<float> jumpposqueue;

    /// The set-up. A subclass's awake runs this first, then its own steps.
    void awake() override;
    /// The frame step (only in the preparation and playing modes).
    void update() override;
    /// Landing on a floor's top, or the wall hit on its side.
    void onCollisionEnter(const eng::Collision2D& collision) override;
    /// The leader's contacts with enemies, obstacles, the goal gate and friend crystals.
    void onTriggerEnter(eng::GameObject& other) override;

    void setPlayable(bool playable);
    void setJumpQueue(float pos);
    void Jump();
    void JumpAction();
    void checkJumpPos();
    void checkJumpAnimation();
    void checkGamePreapre();
    void checkMagicalMode();
    void setCharacterMove();
    void checkRunMileage();
    void checkFallingDown();
    void setRunAnimation();
    void setFlip();
    void clearJumpCount();

    /// The leader's attack request (key M or the attack button).
    void Attack();
    /// The character's own attack start; the base switches the attack area on with a swing.
    virtual void originalAttack();
    /// The character's own attack end; the base switches the attack area off.
    virtual void originalAttackComplete();
    /// The hit: the character leaves the party, is flung away and destroyed 3 seconds later.
    void damage();
    void setInvincibleTime();

protected:
    /// The "Attack" entry on track 1 completed.
    void attackComplete(eng::TrackEntry* entry);
    void destroyObject();
    void checkInvincibleTime();
    void stageClear();
    void setNextStage();
};
