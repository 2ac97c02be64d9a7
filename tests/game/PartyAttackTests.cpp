// The shared attack cycle and the leader's contacts: one attack at a time, the attack area live
// for one "Attack", the attack in the air, the hit (the enemy knocked out first, then the loss),
// invincibility, magical mode's harmless contacts, followers' contacts, the goal gate and the
// friend crystal.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"
#include "game/world/EnemyController.h"
#include "support/PartyStage.h"

#include <algorithm>

namespace {

using GC = GlobalController;
using SE = SEAudioManagerScript;

// Runs a party through a stage frame by frame and reads the outcome from the members, the sounds
// played and the static GlobalController fields. Distances are given relative to a member's
// current x, because the party keeps running while frames pass.
class PartyAttack : public test::PartyFixture {
protected:
    // Lets 30 frames go by, half a second at the 60 per second these tests count with, before
    // handing out the member. After a scene load the member has to be fetched again, as the goal
    // gate test does.
    PlayerControllerParent& start(test::PartyStageOptions o = {}) {
        openStage(std::move(o));
        frames(30);
        return member();
    }
    static float x(PlayerControllerParent& p) { return p.transform().position().x; }
    // An empty track gives an empty string instead of a null dereference, so comparing with ""
    // asks whether nothing is playing.
    static std::string track(PlayerControllerParent& p, int t) {
        eng::TrackEntry* e = p.skeletonanimation->state().current(t);
        return e ? e->animationName() : std::string();
    }
    // A knock-out shows as a change of tag, so the enemy object must still exist when this is
    // asked.
    static bool knockedOut(const EnemyController& e) {
        return e.gameObject().compareTag("UnTouchObject");
    }
    // A running total: it is not cleared between presses, so a second attack brings it to 2.
    int played(const std::string& clip) const {
        auto all = effectsPlayed();
        return int(std::count(all.begin(), all.end(), clip));
    }
};

TEST_F(PartyAttack, TwoQuickPressesGiveOneAttackThatLastsOneAnimation) {
    PlayerControllerParent& p = start();
    // Taken from the skeleton data, so the expected time follows the animation if its length
    // changes.
    float length = p.skeletonanimation->skeletonData().findAnimation("Attack")->duration();
    pressAttack();
    ASSERT_TRUE(p.attackflg);
    EXPECT_EQ(track(p, 1), "Attack");
    EXPECT_TRUE(p.attackcollider->activeSelf());
    pressAttack();
    EXPECT_EQ(played(effectName(SE::ATTACK_SWING)), 1) << "the second press started nothing";
    EXPECT_TRUE(p.firstattackbutton);

    // Starts at 1 because the area was already live right after the press. The limit of 600 keeps
    // an area that stays on from hanging the test.
    int framesOn = 1;
    while (p.attackcollider->activeSelf() && framesOn < 600) {
        frames(1);
        ++framesOn;
    }
    // Frames come in steps of 1/60 second and need not meet the end of the animation exactly,
    // hence the two frames of tolerance.
    EXPECT_NEAR(framesOn / 60.0f, length, 2.0f / 60) << "the area is live for one Attack";
    EXPECT_FALSE(p.attackflg);
    frames(1);
    EXPECT_EQ(track(p, 1), "") << "track 1 is empty between attacks";
    pressAttack();
    EXPECT_EQ(played(effectName(SE::ATTACK_SWING)), 2) << "a new attack after the end";
}

TEST_F(PartyAttack, AnAttackInTheAirSwitchesTrackZeroToRun) {
    PlayerControllerParent& p = start();
    pressJump();
    frames(3);
    // Without the jump animation on track 0 at this point, the switch to Run below would prove
    // nothing.
    ASSERT_EQ(track(p, 0), "JumpUp1");
    pressAttack();
    EXPECT_EQ(track(p, 0), "Run");
    EXPECT_FALSE(p.skeletonanimation->state().current(0)->loop());
}

TEST_F(PartyAttack, PausedRequestsAreDropped) {
    PlayerControllerParent& p = start();
    eng::Time::setTimeScale(0);
    // Calls the methods directly instead of pressing the buttons, so it is the methods themselves
    // that have to drop the request.
    p.Attack();
    p.Jump();
    EXPECT_FALSE(p.attackflg);
    EXPECT_FALSE(p.firstattackbutton);
    EXPECT_EQ(p.jumpcnt, 0);
    // The time scale is global and would freeze whatever runs next. The checks above are EXPECTs,
    // which carry on after a failure, so this line is still reached.
    eng::Time::setTimeScale(1);
}

TEST_F(PartyAttack, TheAttackAreaKnocksOutWhatItTouches) {
    PlayerControllerParent& p = start();
    EnemyController& e = addEnemy({x(p) + 6, 0, 0});
    // Under 2.5 units is near enough for the attack area but should come before the bodies meet. A
    // body contact would knock the enemy out too, but at the cost of the leader, which the count
    // of 1 below rules out.
    ASSERT_TRUE(runUntil([&] { return e.transform().position().x - x(p) < 2.5f; }));
    pressAttack();
    frames(3);
    EXPECT_TRUE(knockedOut(e));
    EXPECT_EQ(GC::questprogress[GC::ENEMY_TRAMPLING], 0) << "an attack, not a stomp";
    EXPECT_EQ(party().nowplayercnt, 1) << "an attack never costs the leader";
}

TEST_F(PartyAttack, TouchingAnEnemyKnocksItOutThenCostsTheLeader) {
    openStage({.selected = 0});
    frames(30);
    // The member added last takes the lead: 1 now runs in front and 0 follows.
    party().addMember(1);
    frames(30);
    PlayerControllerParent& leader = member(1);
    // The Ref turns false once the object is destroyed, which the end of this test asks for; the
    // plain reference `leader` would dangle by then.
    eng::Ref<eng::GameObject> leaderObj = &leader.gameObject();
    EnemyController& e = addEnemy({x(leader) + 5, 0, 0});
    // Starting at 4 tells the two orders apart. Knock-out first gives a best of 5 and then 0; with
    // the loss first, the knock-out would leave nowcombo at 1.
    GC::nowcombo = 4;
    ASSERT_TRUE(runUntil([&] { return knockedOut(e); }, 120));

    EXPECT_EQ(GC::nowknockout, 1) << "counted like an attack";
    EXPECT_EQ(GC::bestcombo, 5) << "knocked out (combo 5) before the loss broke the combo";
    EXPECT_EQ(GC::nowcombo, 0);
    EXPECT_EQ(party().nowplayercnt, 1);
    EXPECT_TRUE(leader.isdamage);
    EXPECT_TRUE(leaderObj->compareTag("UnTouchObject"));
    EXPECT_EQ(leaderObj->layer(), eng::Layers::layer("UnTouchObject"));
    EXPECT_EQ(leaderObj->transform().parent(), nullptr) << "left the line";
    EXPECT_FALSE(leaderObj->getComponent<eng::BoxCollider2D>()->enabled());
    EXPECT_FALSE(leader.rb->freezeRotation());
    EXPECT_EQ(played(damageName(SE::DAMAGE3)), 1);
    frames(2);
    EXPECT_LT(leader.rb->velocity().x, -2) << "flung backwards";
    EXPECT_GT(leader.rb->velocity().y, 10) << "and up";

    PlayerControllerParent& next = member(0);
    EXPECT_TRUE(next.isplayable);
    // Two frames of the invincible second are gone, so about 0.97 should be left.
    EXPECT_GT(next.invincibleremain, 0.9f);
    // With the two frames above this makes 172 since the hit, short of the 180 in 3 seconds; the
    // ten after it make 182.
    frames(170);
    EXPECT_TRUE(leaderObj) << "still flying";
    frames(10);
    EXPECT_FALSE(leaderObj) << "gone 3 seconds after the hit";
}

TEST_F(PartyAttack, AnEnemyTouchedDuringTheInvincibleSecondIsLeftStanding) {
    PlayerControllerParent& p = start();
    p.setInvincibleTime();
    EnemyController& e = addEnemy({x(p) + 3, 0, 0});
    frames(30); // runs through it within the second
    EXPECT_FALSE(knockedOut(e));
    EXPECT_EQ(party().nowplayercnt, 1);
    // Being more than a unit past the enemy proves that the two met. Otherwise a leader that never
    // got there would pass as well.
    EXPECT_GT(x(p), e.transform().position().x + 1) << "ran through";
    // Thirty frames use up half of the second; the small extra allows for float rounding.
    EXPECT_LE(p.invincibleremain, 0.5f + 1e-3f);
}

TEST_F(PartyAttack, InMagicalModeContactsKnockOutAndDoNoHarm) {
    GC::magicalmode = true;
    PlayerControllerParent& p = start();
    EnemyController& e = addEnemy({x(p) + 4, 0, 0});
    EnemyController& o = addEnemy({x(p) + 8, 0, 0}, "Obstacle");
    // This second has to carry the leader to both targets, 4 and 8 units ahead, or the knock-out
    // checks fail.
    frames(60);
    EXPECT_TRUE(knockedOut(e));
    EXPECT_TRUE(knockedOut(o));
    EXPECT_EQ(party().nowplayercnt, 1);
    EXPECT_FALSE(p.isdamage);
}

TEST_F(PartyAttack, AFollowersBodyNeitherHurtsItNorKnocksOut) {
    openStage({.selected = 0});
    frames(30);
    party().addMember(1);
    frames(30);
    // Member 1 joined in front, so member 0 is the follower under test.
    PlayerControllerParent& follower = member(0);
    // Behind the leader: only the follower runs into it.
    EnemyController& e = addEnemy({x(follower) + 1.5f, 0, 0}, "Enemy");
    frames(30);
    EXPECT_FALSE(knockedOut(e));
    EXPECT_FALSE(follower.isdamage);
    EXPECT_EQ(party().nowplayercnt, 2);
}

TEST_F(PartyAttack, AFollowersStompKnocksOut) {
    openStage({.selected = 0});
    frames(30);
    party().addMember(1);
    frames(30);
    PlayerControllerParent& leader = member(1);
    PlayerControllerParent& follower = member(0);
    // A small enemy turns up where the leader's jump came down, once the leader has run on: the
    // follower, replaying that jump, comes down on it.
    float at = x(leader);
    pressJump();
    // jumpcnt back at 0 means the leader has landed. At 13.4 units past the take-off it is over a
    // unit beyond the spot at 12.3 where the enemy appears, so the knock-out is left to the
    // follower.
    ASSERT_TRUE(runUntil([&] { return leader.jumpcnt == 0 && x(leader) > at + 13.4f; }, 120));
    EnemyController& e = addEnemy({at + 12.3f, 0, 0}, "Enemy", true, 1.2f);
    ASSERT_TRUE(runUntil([&] { return knockedOut(e); }, 60));
    EXPECT_EQ(GC::questprogress[GC::ENEMY_TRAMPLING], 1) << "a stomp";
    EXPECT_EQ(party().nowplayercnt, 2);
    EXPECT_FALSE(follower.isdamage);
}

TEST_F(PartyAttack, TheGoalGateClearsTheMapOnlyInPlay) {
    int loads = 0;
    // Replaces the next map with a stage that counts its loads, so the test sees when the goal
    // leads on and how often.
    test::registerPartyStage("MainGame", {.extra = [&](eng::Scene&) { ++loads; }});
    PlayerControllerParent& p = start();
    eng::GameObject& gate = addMarker({x(p) + 4, 1.5f, 0}, "GoalGate");
    frames(40);
    EXPECT_EQ(GC::nowgoalcnt, 0) << "nothing while preparing";
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PREPARE);

    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    GC::nowstage = GC::Swamp;
    // Raised by 1 this would be 25.5, so a result of 25 shows the upper limit at work.
    GC::nowmovespeed = 24.5f;
    // Stands for the distance of earlier maps. The new total must lie above 300, and the old total
    // then takes it over as the base for the next map.
    GC::oldgettotalmileage = 300;
    // The party has already run through the gate during preparation, so it is moved ahead again to
    // be touched in play.
    gate.transform().setPosition({x(p) + 4, 1.5f, 0});
    party().addMember(3);
    ASSERT_TRUE(runUntil([&] { return GC::nowgamemode == GC::MODE_GAME_STAGECLEAR; }, 60));
    EXPECT_EQ(GC::nowgoalcnt, 1);
    EXPECT_EQ(GC::mapclearcnt[GC::Swamp], 2);
    EXPECT_EQ(GC::getnowstagemileage, 0);
    EXPECT_GT(GC::gettotalmileage, 300);
    EXPECT_EQ(GC::oldgettotalmileage, GC::gettotalmileage);
    EXPECT_EQ(GC::nowplayercnt, 2);
    EXPECT_FLOAT_EQ(GC::nowmovespeed, 25.0f) << "raised by 1, at most 25";

    // 110 frames stay under the 120 of the 2-second wait; the next 15 make 125 and go past it.
    frames(110);
    EXPECT_EQ(loads, 0);
    frames(15);
    ASSERT_EQ(loads, 1) << "MainGame loaded after 2 seconds";
    EXPECT_EQ(scene().name(), "MainGame");
    EXPECT_EQ(party().nowplayercnt, 2);
    EXPECT_EQ(GC::partymemberid[1], 3);
    EXPECT_FLOAT_EQ(member().movespeed, 25.0f);
}

TEST_F(PartyAttack, AFriendCrystalAddsAMember) {
    // A level other than 0 is what makes a character count as open.
    for (int i = 0; i < 18; ++i)
        GC::characterlevel[size_t(i)] = 1;
    PlayerControllerParent& p = start();
    addMarker({x(p) + 4, 1, 0}, "MagicalStone", {1, 1.5f}).addComponent<test::OpensOnTouch>();
    frames(30);
    EXPECT_EQ(party().nowplayercnt, 2);
}

// The run ends only once and only one way: after the goal gate the party still runs on (and
// touches things) until the next map loads, and a leader that fell off the map is still the
// leader until the board opens.
TEST_F(PartyAttack, ALastLossAfterTheGoalEndsTheRunInsteadOfLoadingTheNextMap) {
    // One counter for each way the run could go on, so the test can tell which scene opened and
    // how many times.
    int mapLoads = 0, boardLoads = 0;
    test::registerPartyStage("MainGame", {.extra = [&](eng::Scene&) { ++mapLoads; }});
    eng::SceneManager::registerScene("RankingBoard", [&](eng::Scene&) { ++boardLoads; });
    GC::getstarcnt = 12;
    GC::totalstarcnt = 500;
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    PlayerControllerParent& p = start();
    addMarker({x(p) + 3, 1.5f, 0}, "GoalGate");
    addEnemy({x(p) + 6, 0, 0}, "Enemy", false);
    // Gate at 3, enemy at 6: the goal comes first. The 90-frame limit is shorter than the 120
    // frames between goal and next map, so the hit falls inside that wait.
    ASSERT_TRUE(runUntil([&] { return GC::nowgamemode == GC::MODE_GAME_GAMEOVER; }, 90));
    EXPECT_EQ(GC::nowgoalcnt, 1) << "the gate was reached first";
    EXPECT_EQ(GC::totalstarcnt, 512);

    // Longer than the 2-second wait, so a map load still pending from the goal would have shown up
    // by now.
    frames(200);
    EXPECT_EQ(mapLoads, 0) << "a run that is over goes on to no further map";
    EXPECT_EQ(boardLoads, 1);
    EXPECT_EQ(GC::totalstarcnt, 512) << "the run's stars are added once";
}

TEST_F(PartyAttack, AMemberLostAfterTheGoalStaysLostOnTheNextMap) {
    int mapLoads = 0;
    test::registerPartyStage("MainGame", {.extra = [&](eng::Scene&) { ++mapLoads; }});
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    PlayerControllerParent& first = start({.selected = 4});
    // Member 8 joins in front and meets the enemy first, which leaves member 4 to go on.
    party().addMember(8);
    frames(2);
    addMarker({x(first) + 6, 1.5f, 0}, "GoalGate");
    addEnemy({x(first) + 9, 0, 0}, "Enemy", false);
    ASSERT_TRUE(runUntil([&] { return party().nowplayercnt == 1; }, 90));
    // Also shows that losing one member of two does not turn a cleared stage into a game over.
    ASSERT_EQ(GC::nowgamemode, GC::MODE_GAME_STAGECLEAR) << "the gate was reached first";
    ASSERT_TRUE(runUntil([&] { return mapLoads == 1; }, 150));
    ASSERT_EQ(party().nowplayercnt, 1);
    EXPECT_EQ(GC::partymemberid[0], 4) << "the member that was left leads the next map";
}

TEST_F(PartyAttack, ALeaderThatFellOffAndIsThenHitEndsTheRunOnce) {
    int boardLoads = 0;
    eng::SceneManager::registerScene("RankingBoard", [&](eng::Scene&) { ++boardLoads; });
    GC::getstarcnt = 12;
    GC::totalstarcnt = 500;
    GC::gettotalmileage = 250;
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    GC::nowcombo = 9;
    GC::bestcombo = 4;
    PlayerControllerParent& p = start();
    // Off the end of the floor into a pit that an obstacle walked into as well.
    p.transform().setPosition({x(p), GC::mincameraposy - 12, 0});
    frames(1);
    ASSERT_EQ(GC::nowgamemode, GC::MODE_GAME_GAMEOVER);
    ASSERT_EQ(GC::totalstarcnt, 512);
    EXPECT_EQ(GC::bestcombo, 9) << "the combo the fall ended is the run's best";
    eng::Vec3 at = p.transform().position();
    // Placed one unit below the leader, at the position read after that frame, so the two meet
    // within the ten frames allowed.
    EnemyController& o = addEnemy({at.x, at.y - 1, 0}, "Obstacle", false);
    ASSERT_TRUE(runUntil([&] { return knockedOut(o); }, 10));
    // The hit still takes the member although the run is over. Only the stars must not be added
    // again: a second time would make 524.
    EXPECT_EQ(party().nowplayercnt, 0);

    frames(200);
    EXPECT_EQ(GC::totalstarcnt, 512) << "the run's stars are added once";
    EXPECT_EQ(boardLoads, 1);
}

} // namespace
