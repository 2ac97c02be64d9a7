// A playable character: runs right at the run's speed, jumps and double-jumps, lands, bumps into
// floor sides, replays the leader's jumps when following, counts mileage and the magical gauge as
// leader, attacks, takes the hit that costs the party its leader, and clears the map at the goal.
// Every character template carries this behaviour or one of its subclasses (one per character
// with a special attack), which override originalAttack / originalAttackComplete.
//
// The template provides: a dynamic Rigidbody2D and a BoxCollider2D (the body) on the root, a
// SkeletonAnimation (track 0 runs and jumps, track 1 attacks), and the children "AttackCollider",
// "TramplingCollider" (trigger areas tagged like their names) and "RunEffect".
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
    /// Seconds after running off a floor's edge in which the leader's first jump is still taken,
    /// as if it had been pressed on the floor: a press a few frames late at an edge is a human's
    /// timing, not a decision to fall. Eight frames: the noisy-autopilot benchmark clears the
    /// first map a little more often than at six, and a fall that long still looks like running.
    static constexpr float JUMP_GRACE_TIME = 0.134f;
    /// Seconds for which a leader's press that finds no jump left (both used, after a wall hit,
    /// or falling past the grace time) is kept: a landing within that time takes it as the first
    /// jump from the floor. Longer would start jumps the player no longer means.
    static constexpr float JUMP_BUFFER_TIME = 0.15f;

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
    /// Game time of the last step of the magical gauge. Kept in double precision: game time
    /// counts from the start of the process, and a float would lose the tenth-of-a-second steps
    /// after a long session (the gauge would fill ever more slowly).
    double oldmagicaladdtime = 0;
    std::deque<float> jumpposqueue;

    /// The set-up. A subclass's awake runs this first, then its own steps.
    void awake() override;
    /// The frame step (only in the preparation and playing modes).
    void update() override;
    /// Marks the pending jump force as taken by the coming physics step.
    void fixedUpdate() override;
    /// Landing on a floor's top, or the wall hit on its side.
    void onCollisionEnter(const eng::Collision2D& collision) override;
    /// The leader's contacts with enemies, obstacles, the goal gate and friend crystals.
    void onTriggerEnter(eng::GameObject& other) override;

    /// Leader (true) or follower (false); empties the jump queue either way.
    void setPlayable(bool playable);
    /// Queues a leader's take-off x for this character to jump at.
    void setJumpQueue(float pos);
    /// The leader's jump request (key N or the jump button).
    void Jump();
    /// Seconds since the leader last stood on a floor (0 while it stands).
    float sinceGrounded() const { return sinceGrounded_; }
    /// Seconds a refused press is still kept for the next landing (0: none kept).
    float bufferedJump() const { return jumpBuffer_; }
    /// Performs one jump unless both jumps since the last landing are used.
    void JumpAction();
    /// Follower: takes the first queued jump once its x has passed it.
    void checkJumpPos();
    /// Starts "JumpDown" in the first frame of a jump in which the character sinks.
    void checkJumpAnimation();
    /// Moves the run from preparation to play once this character double-jumped and attacked.
    void checkGamePreapre();
    /// Restarts the run animation when magical mode begins or ends.
    void checkMagicalMode();
    /// Writes the running speed into the body's horizontal velocity.
    void setCharacterMove();
    /// Leader in play: stage and run mileage, and the magical gauge's steps.
    void checkRunMileage();
    /// Leader: ends the run once it is 10 units below the lowest floor of the run.
    void checkFallingDown();
    /// (Re)starts "Run" on track 0 at the speed of the run.
    void setRunAnimation();
    /// Turns the character to face right (the art faces left at positive scale).
    void setFlip();
    /// As a landing does: no jump used.
    void clearJumpCount();

    /// The leader's attack request (key M or the attack button).
    void Attack();
    /// The character's own attack start; the base switches the attack area on with a swing.
    virtual void originalAttack();
    /// The character's own attack end; the base switches the attack area off.
    virtual void originalAttackComplete();
    /// The hit: the character leaves the party, is flung away and destroyed 3 seconds later.
    void damage();
    /// Gives the character DAMAGE_INVINCIBLE_TIME seconds of invincibility.
    void setInvincibleTime();

protected:
    /// The "Attack" entry on track 1 completed.
    void attackComplete(eng::TrackEntry* entry);
    void destroyObject();
    void checkInvincibleTime();
    void stageClear();
    void setNextStage();

    /// Plays effect `type` (SEAudioManagerScript::SE_TYPE) on the scene's effect player.
    void playSE(int type);
    /// Plays hit sound `type` (SEAudioManagerScript::SE_DAMAGE_TYPE).
    void playDamageSE(int type);
    /// Silences every effect of the scene's effect player.
    void stopSE();
    /// Creates a copy of `tmpl` at the character's position plus (`dx`, `dy`), without rotation,
    /// under "TemporaryObject" (keeping that world position), so that it flies on independently
    /// of the character. Returns the copy, or nullptr (logged) without a template.
    eng::GameObject* launchAttackObject(const eng::Template* tmpl, float dx, float dy);

private:
    /// The ground watch, and the leader's kept press, once per frame before the inputs.
    void trackJumpTiming();
    /// The jump proper: JumpAction, then the followers get the position.
    void takeJump();

    float sinceGrounded_ = 0;
    float jumpBuffer_ = 0;
    /// A jump force was applied that no physics step has taken yet. A second jump in the same
    /// window (two presses between two steps) must not add a second force on top: every jump
    /// starts from zero vertical speed with exactly one jump's force.
    bool jumpForcePending_ = false;
};
