/*
 * Steps one character through each frame of the run, with isplayable deciding whether its jumps
 * come from the controls or from queued x positions. A leader's press goes through Jump and
 * takeJump to JumpAction, and the x is then handed to the party controller; a follower reaches the
 * same JumpAction through checkJumpPos. Landings in onCollisionEnter give the jumps back. Mode,
 * speed, mileage and gauge live in GlobalController, so a change made here is seen by the whole
 * run.
 */
#include "game/party/PlayerControllerParent.h"
#include "game/Names.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "game/party/PartyController.h"
#include "game/party/PartyLookup.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/Controls.h"
#include "game/state/GlobalController.h"
#include "game/world/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <string>

// ---------------------------------------------------------------------------------------------
// Set-up

void PlayerControllerParent::awake() {
    temporaryobj = party::findSceneObject(*this, "TemporaryObject");
    rb = gameObject().getComponent<eng::Rigidbody2D>();
    if (!rb) party::reportMissing(*this, "Rigidbody2D");
    partycontroller =
        party::findSceneComponent<PartyController>(*this, names::object::PartyController);

    // Both areas start switched off: the trampling one is on from a take-off to the next landing,
    // the attack one from originalAttack to originalAttackComplete.
    attackcollider = party::findChildObject(*this, "AttackCollider");
    if (attackcollider) attackcollider->setActive(false);
    tramplingcollider = party::findChildObject(*this, "TramplingCollider");
    if (tramplingcollider) tramplingcollider->setActive(false);
    runeffect = party::findChildObject(*this, "RunEffect");
    if (runeffect) runeffect->setActive(true);

    skeletonanimation = gameObject().getComponent<eng::SkeletonAnimation>();

    attackflg = false;
    // Speed and jump power are copied once, so the faster nowmovespeed set by stageClear reaches
    // only characters created afterwards.
    movespeed = GlobalController::nowmovespeed;
    jumpcnt = 0;
    isplayable = false;
    jumppower = GlobalController::nowjumppower;
    jumpposqueue.clear();
    isdamage = false;
    invincibleremain = 0;

    seaudio = party::findSceneComponent<SEAudioManagerScript>(*this, names::object::SEAudioManager);
    cvcamera = party::findSceneComponent<eng::VirtualCamera>(*this, "CM vcam1");

    oldrunposx = 0;
    iswallhit = false;
    firstjumpbutton = false;
    firstattackbutton = false;
    magicalpowerspeedup = false;

    // Must follow the skeleton lookup above, since setRunAnimation does nothing without one.
    setRunAnimation();
    setFlip();
}

// ---------------------------------------------------------------------------------------------
// Frame step

void PlayerControllerParent::update() {
    // After a stage clear or a game over nothing below runs, so the body keeps whatever velocity
    // it had and no input is read.
    if (GlobalController::nowgamemode != GlobalController::MODE_GAME_PREPARE &&
        GlobalController::nowgamemode != GlobalController::MODE_GAME_PLAYING)
        return;

    trackJumpTiming();
    if (isplayable) {
        if (controls::attackPressed()) Attack();
        if (controls::jumpPressed()) Jump();
    } else {
        checkJumpPos();
    }
    if (jumpcnt > 0) checkJumpAnimation();
    // Runs before checkRunMileage so that, in the frame play begins, the mileage is already
    // measured from the new start position.
    checkGamePreapre();
    checkMagicalMode();
    // Must come after the jumps: JumpAction zeroes the horizontal speed too, and this call
    // restores it in the same frame.
    setCharacterMove();
    checkInvincibleTime();
    checkRunMileage();
    checkFallingDown();
}

void PlayerControllerParent::fixedUpdate() {
    // This step takes the force; a jump from now on adds a fresh one.
    jumpForcePending_ = false;
}

// A change of role drops the queued positions and the kept press, so a jump meant for one role
// cannot fire in the other.
void PlayerControllerParent::setPlayable(bool playable) {
    isplayable = playable;
    jumpposqueue.clear();
    jumpBuffer_ = 0;
}

void PlayerControllerParent::setJumpQueue(float pos) {
    jumpposqueue.push_back(pos);
}

// ---------------------------------------------------------------------------------------------
// Jumping

void PlayerControllerParent::Jump() {
    if (eng::Time::timeScale() == 0) return;
    // Already falling off an edge without a jump, past the grace time: no jump until the next
    // landing, which takes this press if it comes soon enough.
    if (jumpcnt == 0 && rb && !rb->isTouching(filter2d) && rb->velocity().y < -1 &&
        sinceGrounded_ > JUMP_GRACE_TIME) {
        // This press is not sent to the followers now; if the landing comes in time, takeJump
        // sends the landing position instead.
        jumpBuffer_ = JUMP_BUFFER_TIME;
        return;
    }
    // Both jumps used: kept for the landing. The followers still get the position now.
    if (jumpcnt > MAXJUMPCNT - 1) jumpBuffer_ = JUMP_BUFFER_TIME;
    // With both jumps used, JumpAction returns at once and only the position goes out. If the kept
    // press is then taken on landing, the followers get a second position from there.
    takeJump();
}

void PlayerControllerParent::takeJump() {
    JumpAction();
    if (partycontroller) partycontroller->setJumpPos(transform().position().x);
}

// Counts the time off the floor for everyone, but runs the kept press down only for the leader. A
// press is stored after this call in the frame, so its 0.15 seconds start to shrink in the next
// frame: at 0.05 seconds a frame it lasts about three frames.
void PlayerControllerParent::trackJumpTiming() {
    if (eng::Time::timeScale() == 0) return;
    bool grounded = rb && rb->isTouching(filter2d);
    float dt = eng::Time::deltaTime();
    sinceGrounded_ = grounded ? 0.0f : sinceGrounded_ + dt;
    if (jumpBuffer_ <= 0 || !isplayable) return;
    // Touching the floor is not enough: just after a take-off the body may still touch it with
    // jumpcnt at 1. The count returns to 0 in onCollisionEnter, which marks a real landing.
    if (grounded && jumpcnt == 0) {
        // Landed with a press kept: the jump the player asked for, now from the floor.
        jumpBuffer_ = 0;
        takeJump();
        return;
    }
    jumpBuffer_ = std::max(0.0f, jumpBuffer_ - dt);
}

// Shared by leader and followers. jumpcnt is 0 on the floor, 1 after the first jump and 2 after
// the second, and a third call changes nothing until a landing resets it.
void PlayerControllerParent::JumpAction() {
    if (jumpcnt > MAXJUMPCNT - 1) return;
    jumpdownflg = false;
    ++jumpcnt;
    eng::Vec3 pos = transform().position();
    // The take-off height becomes the reference for checkJumpAnimation, so an older, higher value
    // cannot start "JumpDown" at once.
    oldjumpypos = pos.y;

    if (rb) {
        // Clearing the fall speed first lets a second jump rise as high from its own start as one
        // from the floor.
        rb->setVelocity({0, 0});
        if (!jumpForcePending_) rb->addForce({0, jumppower}, eng::ForceMode::Force);
        jumpForcePending_ = true;
    }
    if (tramplingcollider) tramplingcollider->setActive(true);
    if (skeletonanimation)
        skeletonanimation->state().setAnimation(0, "JumpUp" + std::to_string(jumpcnt), false);
    if (runeffect) runeffect->setActive(false);
    if (isplayable && jumpupeffect) eng::instantiate(jumpupeffect, pos, 0);

    // A wall hit also sets jumpcnt to 2 but does not pass here, so only a real double jump counts.
    // A follower's replayed one sets its flag too, but adds nothing to the quest progress.
    if (jumpcnt == 2) {
        firstjumpbutton = true;
        if (isplayable) ++GlobalController::questprogress[GlobalController::DOUBLEJUMP_COUNT];
    }
}

void PlayerControllerParent::checkJumpPos() {
    if (jumpposqueue.empty()) return;
    if (transform().position().x > jumpposqueue.front()) {
        jumpposqueue.pop_front();
        JumpAction();
    }
}

// Compares the height with that of the frame before: 3.0, 3.4, 3.3 starts "JumpDown" at 3.3.
// jumpdownflg keeps it from restarting every frame, and the next JumpAction clears the flag.
void PlayerControllerParent::checkJumpAnimation() {
    float y = transform().position().y;
    if (y < oldjumpypos && !jumpdownflg) {
        jumpdownflg = true;
        if (skeletonanimation) skeletonanimation->state().setAnimation(0, "JumpDown", false);
        return;
    }
    oldjumpypos = y;
}

void PlayerControllerParent::clearJumpCount() {
    jumpcnt = 0;
}

void PlayerControllerParent::onCollisionEnter(const eng::Collision2D& collision) {
    if (!collision.other || !collision.other->compareTag(names::tag::Floor)) return;
    // The contact filter tells a floor's top from its side; both arrive here with the same tag.
    if (rb && rb->isTouching(filter2d)) {
        jumpcnt = 0;
        playSE(SEAudioManagerScript::LANDING);
        if (tramplingcollider) tramplingcollider->setActive(false);
        if (isplayable && jumpdowneffect)
            eng::instantiate(jumpdowneffect, transform().position(), 0);
        if (runeffect) runeffect->setActive(true);
        setRunAnimation();
        return;
    }
    // The side of a floor: pushed back and up, no jump left until the next landing.
    if (rb) {
        rb->setVelocity({0, 0});
        rb->addForce({-5, 5}, eng::ForceMode::Impulse);
    }
    // Counting both jumps as used makes the leader's next press a kept one, to be taken on
    // landing.
    jumpcnt = 2;
    iswallhit = true;
}

// ---------------------------------------------------------------------------------------------
// Running, start of play, mileage, falling

void PlayerControllerParent::setCharacterMove() {
    if (!transform().parent()) return; // left the party when it was hit
    if (isdamage && iswallhit) return;
    if (!rb) return;
    // Only the horizontal part is replaced; the vertical part stays with gravity and the jump
    // force.
    rb->setVelocity({movespeed + GlobalController::addmovespeed, rb->velocity().y});
}

void PlayerControllerParent::setRunAnimation() {
    if (!skeletonanimation) return;
    // After five goals the speed is 2.0 + 0.1 * 5 = 2.5, and 3.75 in magical mode.
    float speed = RUN_ANIMATION_SPEED + RUN_ANIMATION_UP * float(GlobalController::nowgoalcnt);
    if (GlobalController::magicalmode) speed *= 1.5f;
    if (eng::TrackEntry* e = skeletonanimation->state().setAnimation(0, "Run", true))
        e->setTimeScale(speed);
}

void PlayerControllerParent::checkMagicalMode() {
    // magicalpowerspeedup remembers the mode last shown, so the animation restarts once per change
    // and not every frame.
    if (GlobalController::magicalmode == magicalpowerspeedup) return;
    magicalpowerspeedup = GlobalController::magicalmode;
    setRunAnimation();
}

void PlayerControllerParent::setFlip() {
    eng::Vec3 s = transform().localScale();
    // Taking the absolute value first makes repeated calls harmless: 0.5 and -0.5 both give -0.5.
    transform().setLocalScale({-std::fabs(s.x), s.y, s.z});
}

void PlayerControllerParent::checkGamePreapre() {
    if (GlobalController::nowgamemode != GlobalController::MODE_GAME_PREPARE) return;
    // Both flags belong to this character, so a double jump by one member and an attack by another
    // do not start the play.
    if (!firstjumpbutton || !firstattackbutton) return;
    GlobalController::nowgamemode = GlobalController::MODE_GAME_PLAYING;
    oldrunposx = int(transform().position().x); // truncated toward zero
}

void PlayerControllerParent::checkRunMileage() {
    if (GlobalController::nowgamemode != GlobalController::MODE_GAME_PLAYING) return;
    if (!isplayable || isdamage) return;

    float x = transform().position().x;
    // Started at -7 and now at 42.5, the stage mileage is 49. The total is rebuilt from the sum of
    // the earlier stages, so running this every frame never counts a distance twice.
    GlobalController::getnowstagemileage = int(std::fabs(x - float(oldrunposx)));
    GlobalController::gettotalmileage =
        GlobalController::oldgettotalmileage + GlobalController::getnowstagemileage;

    double now = eng::Time::time();
    // Frames within a tenth of a second of the last step leave the gauge alone, which keeps its
    // pace independent of the frame rate as long as frames are shorter than that.
    if (now - oldmagicaladdtime < double(MAGICALADD_TIME)) return;
    oldmagicaladdtime = now;
    if (GlobalController::magicalmode) {
        // With a maximum of 100 this adds 100 / -5 * 0.1 = -2 a step, so a full gauge drains in
        // about fifty steps, or five seconds. Outside magical mode it gains 1 a step.
        GlobalController::magicalpower +=
            (GlobalController::maxmagicalpower / -MAGICALPOWER_TIME) * MAGICALADD_TIME;
    } else if (GlobalController::magicalpower < GlobalController::maxmagicalpower) {
        GlobalController::magicalpower += 1;
    } else {
        // Brings the gauge back to the maximum if the last step went past it.
        GlobalController::magicalpower = GlobalController::maxmagicalpower;
    }
}

void PlayerControllerParent::checkFallingDown() {
    if (!isplayable) return;
    // With mincameraposy at 0 the run goes on at exactly -10 and ends below it. A follower's fall
    // is ignored here.
    if (transform().position().y >= GlobalController::mincameraposy - 10) return;
    if (GlobalController::viberation) GlobalController::setVibration(0);
    if (partycontroller) partycontroller->setGameOver();
}

// ---------------------------------------------------------------------------------------------
// Attacks

void PlayerControllerParent::Attack() {
    if (eng::Time::timeScale() == 0) return;
    firstattackbutton = true; // counts for the start of play even when refused below
    if (attackflg) return;
    attackflg = true;
    // Starts the effect before the animation, so attackComplete has something to end even on the
    // path without a skeleton.
    originalAttack();
    if (!skeletonanimation) {
        // Without a figure there is no animation to end the attack: end it at once.
        eng::Log::warning(std::string(typeName()) + " on '" + gameObject().name() +
                          "': no skeleton to play \"Attack\"");
        attackComplete(nullptr);
        return;
    }
    eng::AnimationState& state = skeletonanimation->state();
    if (jumpcnt > 0) state.setAnimation(0, "Run", false);
    // The attack plays on track 1, over the run or jump on track 0.
    if (eng::TrackEntry* e = state.addAnimation(1, "Attack", false, 0)) {
        // The callback holds a Ref and tests it, because the character may be destroyed before the
        // animation completes.
        eng::Ref<PlayerControllerParent> self(this);
        e->setOnComplete([self](eng::TrackEntry& entry) {
            if (PlayerControllerParent* p = self.get()) p->attackComplete(&entry);
        });
    }
}

void PlayerControllerParent::originalAttack() {
    if (attackcollider) attackcollider->setActive(true);
    playSE(SEAudioManagerScript::ATTACK_SWING);
}

void PlayerControllerParent::originalAttackComplete() {
    if (attackcollider) attackcollider->setActive(false);
}

void PlayerControllerParent::attackComplete(eng::TrackEntry* /*entry*/) {
    // Allows the next attack; until this runs, further presses are refused by Attack.
    attackflg = false;
    originalAttackComplete();
    // Empties track 1 without a blend, leaving track 0 to show alone.
    if (skeletonanimation) skeletonanimation->state().setEmptyAnimation(1, 0);
}

// ---------------------------------------------------------------------------------------------
// Contacts, the hit, invincibility

void PlayerControllerParent::onTriggerEnter(eng::GameObject& other) {
    if (!isplayable) return;
    if (other.compareTag(names::tag::Enemy) || other.compareTag(names::tag::Obstacle)) {
        // Invincibility skips the whole contact, so the enemy takes no damage either.
        if (invincibleremain > 0) return;
        if (auto* enemy = other.getComponent<EnemyController>()) {
            // The halfway point between the two: 10 and 12 give 11.
            eng::Vec3 mid =
                eng::Vec3::lerp(transform().position(), other.transform().position(), 0.5f);
            enemy->damage(EnemyController::DAMAGE_ATTACK, mid);
        } else {
            party::reportMissing(*this, "EnemyController on '" + other.name() + "'");
        }
        // In magical mode the enemy is still damaged but the leader stays. Otherwise damage comes
        // first, so the character is already unplayable and detached when the party controller
        // removes a member.
        if (!GlobalController::magicalmode) {
            damage();
            if (partycontroller) partycontroller->removeMember();
        }
        return;
    }
    if (other.compareTag(names::tag::GoalGate)) {
        stageClear();
        return;
    }
    if (other.compareTag(names::tag::MagicalStone)) {
        if (partycontroller) partycontroller->addRandomMember();
    }
}

void PlayerControllerParent::damage() {
    gameObject().setTag(names::tag::UnTouchObject);
    gameObject().setLayer(names::layer::UnTouchObject);
    if (GlobalController::viberation) GlobalController::setVibration(0);
    playDamageSE(SEAudioManagerScript::DAMAGE3);
    setPlayable(false);
    // Leaving the parent, with the world position kept, also makes setCharacterMove skip this
    // character; otherwise the running speed would overwrite the fling below.
    transform().setParent(nullptr, true);
    isdamage = true;
    if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
    if (cvcamera) cvcamera->clearFollow();
    if (rb) {
        rb->setVelocity({0, 0});
        int a = eng::Random::range(-5, -10);
        int b = eng::Random::range(25, 35);
        rb->addForce({float(a), float(b)}, eng::ForceMode::Impulse);
        // Rotation must be released before the torque, since a body with frozen rotation would not
        // spin.
        rb->setFreezeRotation(false);
        rb->addTorque(180, eng::ForceMode::Force);
    }
    invoke(&PlayerControllerParent::destroyObject, 3.0f);
}

void PlayerControllerParent::destroyObject() {
    eng::GameObject::destroy(&gameObject());
}

void PlayerControllerParent::setInvincibleTime() {
    invincibleremain = DAMAGE_INVINCIBLE_TIME;
}

void PlayerControllerParent::checkInvincibleTime() {
    // May end slightly below zero, which is fine because every test here asks for more than zero.
    if (invincibleremain > 0) invincibleremain -= eng::Time::deltaTime();
}

// ---------------------------------------------------------------------------------------------
// Stage clear

void PlayerControllerParent::stageClear() {
    // The mode changes below, so touching the gate again cannot count the goal twice.
    if (GlobalController::nowgamemode != GlobalController::MODE_GAME_PLAYING) return;
    ++GlobalController::nowgoalcnt;
    // nowstage must be a valid index of mapclearcnt.
    ++GlobalController::mapclearcnt[size_t(GlobalController::nowstage)];
    GlobalController::nowgamemode = GlobalController::MODE_GAME_STAGECLEAR;
    GlobalController::getnowstagemileage = 0;
    if (cvcamera) cvcamera->clearFollow();
    // The total so far becomes the base for the next map, whose own mileage starts again from 0.
    GlobalController::oldgettotalmileage = GlobalController::gettotalmileage;
    if (partycontroller) GlobalController::nowplayercnt = partycontroller->nowplayercnt;
    GlobalController::nowmovespeed =
        std::min(GlobalController::nowmovespeed + GlobalController::MOVESPEED_UP,
                 GlobalController::MAX_MOVESPEED);
    invoke(&PlayerControllerParent::setNextStage, 2.0f);
}

void PlayerControllerParent::setNextStage() {
    // The last member was lost after the goal: the run is over and the board opens instead.
    if (GlobalController::nowgamemode == GlobalController::MODE_GAME_GAMEOVER) return;
    eng::SceneManager::load("MainGame");
}

// ---------------------------------------------------------------------------------------------
// Helpers of the character classes

void PlayerControllerParent::playSE(int type) {
    if (!seaudio) return;
    // The negative test must come first: cast to size_t, -1 would turn into a huge number.
    if (type < 0 || size_t(type) >= seaudio->se.size()) {
        party::reportMissing(*this, "effect clip " + std::to_string(type));
        return;
    }
    seaudio->playSE(seaudio->se[size_t(type)]);
}

void PlayerControllerParent::playDamageSE(int type) {
    if (!seaudio) return;
    if (type < 0 || size_t(type) >= seaudio->se_damage.size()) {
        party::reportMissing(*this, "hit clip " + std::to_string(type));
        return;
    }
    seaudio->playSE(seaudio->se_damage[size_t(type)]);
}

void PlayerControllerParent::stopSE() {
    if (seaudio) seaudio->stopSE();
}

eng::GameObject* PlayerControllerParent::launchAttackObject(const eng::Template* tmpl, float dx,
                                                            float dy) {
    if (!tmpl) {
        party::reportMissing(*this, "attack object template");
        return nullptr;
    }
    eng::Vec3 p = transform().position();
    // If "TemporaryObject" was not found, the parent passed here is null.
    return eng::instantiate(tmpl, {p.x + dx, p.y + dy, p.z}, 0, temporaryobj.get());
}
