// The party's line: follow-the-leader jumps at the leader's x, the layout after joins and losses,
// the random member's draw rule, the line carried to the next map, and the end of the run.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "game/party/DebugAddChara.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"
#include "support/PartyStage.h"

#include <cmath>
#include <vector>

namespace {

using GC = GlobalController;

// Runs a party of characters on a test stage frame by frame and checks how the line holds
// together. The leader sits in the highest filled slot, and the lower slots follow it, each with
// its own queue of x positions at which to jump. A joining member takes a new top slot and so
// becomes the leader, while a loss removes the top slot and hands the lead down. Ids, combo, stars
// and quest counts live in the static GlobalController, so the tests set them directly and read
// them back after each change.
class PartyFormation : public test::PartyFixture {
protected:
    void SetUp() override {
        PartyFixture::SetUp();
        // Ids 0 to 17 get level 1, which makes them available to the random draw. The draw test
        // replaces this whole table with its own.
        for (int i = 0; i < 18; ++i)
            GC::characterlevel[size_t(i)] = 1;
    }
    // The ids go in from rear to front: the first opens the stage and the last ends up leading.
    // The list must not be empty, because its first entry is read unchecked. The 30 frames after
    // each step are half a second at 60 frames a second.
    void openWithMembers(std::vector<int> ids) {
        openStage({.selected = ids[0]});
        frames(30);
        for (size_t i = 1; i < ids.size(); ++i) {
            party().addMember(ids[i]);
            frames(30);
        }
    }
    eng::Vec3 pos(int slot) const { return member(slot).transform().position(); }
    eng::VirtualCamera& camera() const {
        return *scene().find("CM vcam1")->getComponent<eng::VirtualCamera>();
    }
};

TEST_F(PartyFormation, FollowersJumpWhereTheLeaderJumped) {
    openWithMembers({0, 1, 2});
    std::vector<float> leaderTakeOffs;
    std::vector<std::vector<float>> followerTakeOffs(2);
    std::vector<int> lastCount(2, 0);
    // Counts a take-off only when jumpcnt has risen since the last look, so it has to run after
    // every frame. A later look would record an x beyond the real take-off.
    auto watchFollowers = [&] {
        for (int s = 0; s < 2; ++s) {
            if (member(s).jumpcnt > lastCount[size_t(s)])
                followerTakeOffs[size_t(s)].push_back(pos(s).x);
            // Stored on a fall as well: a landing puts the count back to 0, and the next jump from
            // 0 to 1 then counts as a rise again.
            lastCount[size_t(s)] = member(s).jumpcnt;
        }
    };
    for (int jump = 0; jump < 2; ++jump) {
        pressJump();
        ASSERT_EQ(member(2).jumpcnt, jump + 1);
        // The leader's x at its take-off, as it handed it on.
        ASSERT_FALSE(member(0).jumpposqueue.empty());
        // The rear follower's queue is read right after the press. It runs 6 units behind, 30
        // frames at 0.2 units each, so it has not yet used up the entry, and the newest one is at
        // the back.
        leaderTakeOffs.push_back(member(0).jumpposqueue.back());
        watchFollowers();
        for (int i = 0; i < 12; ++i) {
            frames(1);
            watchFollowers();
        }
    }
    for (int i = 0; i < 200; ++i) {
        frames(1);
        watchFollowers();
    }
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(followerTakeOffs[size_t(s)].size(), 2u) << "slot " << s << " replayed both jumps";
        for (size_t j = 0; j < 2; ++j) {
            // A follower takes its jump in the first frame past the position: within one frame's
            // run (0.2 units at 12 units a second).
            float d = followerTakeOffs[size_t(s)][j] - leaderTakeOffs[j];
            EXPECT_GE(d, 0);
            EXPECT_LT(d, 0.25f) << "slot " << s << " jump " << j;
        }
        EXPECT_TRUE(member(s).firstjumpbutton) << "a replayed double jump counts for its own flag";
    }
    EXPECT_EQ(GC::questprogress[GC::DOUBLEJUMP_COUNT], 1) << "only the leader's counts";
}

TEST_F(PartyFormation, AJoiningMemberLeadsFromTheLeadersPlaceAndLinesUpTheOthers) {
    openWithMembers({0, 1, 2});
    pressJump();
    frames(8); // the leader is in the air, rising
    // A position far beyond anything the follower can reach here. If the queue is empty
    // afterwards, the entry was dropped and not replayed.
    member(0).setJumpQueue(1e6f);
    // Place and speed are copied just before the join, and no frame runs until the checks, so
    // exact equality can be expected.
    eng::Vec3 l = pos(2);
    eng::Vec2 v = member(2).rb->velocity();
    party().addMember(3);
    ASSERT_EQ(party().nowplayercnt, 4);
    EXPECT_EQ(member(3).gameObject().name(), "Player4");
    EXPECT_EQ(pos(3), l) << "created where the leader was";
    EXPECT_EQ(member(3).rb->velocity(), v) << "moving as it moved";
    EXPECT_TRUE(member(3).isplayable);
    for (int s = 0; s < 3; ++s) {
        // Slots 2, 1 and 0 end up 3, 6 and 9 units behind the new leader in slot 3.
        EXPECT_FLOAT_EQ(pos(s).x, l.x - 3.0f * float(3 - s)) << "slot " << s;
        EXPECT_FLOAT_EQ(pos(s).y, l.y + 0.5f) << "slot " << s;
        EXPECT_FALSE(member(s).isplayable);
        EXPECT_TRUE(member(s).jumpposqueue.empty()) << "queued jumps are dropped";
    }
    EXPECT_EQ(camera().follow(), &member(3).gameObject());
    EXPECT_EQ(GC::partymemberid, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(member(3).invincibleremain, 0) << "a joining member gets no invincibility";
}

TEST_F(PartyFormation, LosingTheLeaderClosesTheGapBehindANewInvincibleLeader) {
    openWithMembers({0, 1, 2});
    // The running combo of 7 beats the best of 5, so the loss must store 7 as the best before it
    // clears the combo.
    GC::nowcombo = 7;
    GC::bestcombo = 5;
    GC::nowknockout = 9;
    eng::Vec3 lost = pos(2), second = pos(1);
    // Moves the rear member off its usual spacing, so it can only match the second place if the
    // loss really sets its position.
    member(0).transform().setPosition({second.x - 5, second.y - 2, 0}); // fell behind and below
    PlayerControllerParent& leaving = member(2);
    leaving.damage();
    // Takes no argument: it is the leader that goes. The tests here call damage() on that leader
    // first.
    party().removeMember();
    EXPECT_EQ(party().nowplayercnt, 2);
    EXPECT_EQ(pos(1), lost) << "the member behind takes the leader's place";
    EXPECT_EQ(pos(0), second) << "the rear member moves up";
    EXPECT_TRUE(member(1).isplayable);
    EXPECT_FLOAT_EQ(member(1).invincibleremain, 1.0f);
    EXPECT_EQ(camera().follow(), &member(1).gameObject());
    EXPECT_EQ(GC::bestcombo, 7);
    EXPECT_EQ(GC::nowcombo, 0);
    EXPECT_TRUE(eng::Log::contains("bestcombo:7: combo:0: knockout:9"));
    EXPECT_TRUE(eng::Log::contains("now:2"));
    EXPECT_FALSE(party().partymember[2]) << "the leader's slot is empty";
}

TEST_F(PartyFormation, TheLastLossEndsTheRunAndOpensTheBoardThreeSecondsLater) {
    bool boardOpened = false;
    eng::SceneManager::registerScene("RankingBoard", [&](eng::Scene&) { boardOpened = true; });
    GC::highmileage = 100;
    GC::gettotalmileage = 250;
    GC::getstarcnt = 12;
    GC::totalstarcnt = 500;
    GC::questprogress[GC::ENEMY_ALL] = 3;
    openWithMembers({0});
    member().damage();
    party().removeMember();
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_GAMEOVER);
    // The run's 12 stars are added to the 500 owned, and the run's 250 replaces the lower record
    // of 100.
    EXPECT_EQ(GC::totalstarcnt, 512);
    EXPECT_EQ(GC::highmileage, 250);
    EXPECT_TRUE(eng::Log::contains("end"));
    // 170 frames are about 2.8 seconds, still short of the delay; the next 20 bring it to about
    // 3.2 seconds.
    frames(170);
    EXPECT_FALSE(boardOpened);
    frames(20);
    EXPECT_TRUE(boardOpened);
    EXPECT_EQ(GC::questprogress[GC::ENEMY_ALL], 0) << "the quest was forgotten";
}

TEST_F(PartyFormation, WithTwoCandidatesTheLowerNumberAlwaysJoins) {
    GC::characterlevel.assign(20, 0);
    // Ids 18 and 19 have a level too, yet they must never be drawn. That leaves 5 and 9 as the
    // candidates beside member 0.
    for (int i : {0, 5, 9, 18, 19})
        GC::characterlevel[size_t(i)] = 1;
    // A fair draw between two would give 5 for all twelve seeds only about once in 4096 tries, so
    // passing shows the fixed preference.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        eng::Random::seed(seed);
        openWithMembers({0});
        party().addRandomMember();
        ASSERT_EQ(party().nowplayercnt, 2);
        EXPECT_EQ(GC::partymemberid[1], 5) << "seed " << seed;
        party().addRandomMember(); // a single candidate is taken
        EXPECT_EQ(GC::partymemberid[2], 9);
        party().addRandomMember(); // none left
        EXPECT_EQ(party().nowplayercnt, 3);
    }
}

TEST_F(PartyFormation, AFullPartyTakesNobody) {
    openWithMembers({0, 1, 2, 3});
    std::vector<int32_t> before = GC::partymemberid;
    party().addRandomMember();
    // Id 4 is not in the party and has a level, so only the limit of four can turn it away.
    party().addMember(4);
    EXPECT_EQ(party().nowplayercnt, 4);
    EXPECT_EQ(GC::partymemberid, before);
}

TEST_F(PartyFormation, TheNextMapRebuildsTheSameLineWithTheSameLeader) {
    // The ids are deliberately out of order, so a rebuild that sorted them would fail the checks
    // below.
    openWithMembers({4, 8, 2});
    // The count is copied into the static state by hand before the load, next to the ids already
    // kept there, so that the next map's party can be built from it.
    GC::nowplayercnt = party().nowplayercnt;
    test::registerPartyStage("PartyStage");
    eng::SceneManager::loadNow("PartyStage");
    ASSERT_EQ(party().nowplayercnt, 3);
    EXPECT_EQ(GC::partymemberid[0], 4);
    EXPECT_EQ(GC::partymemberid[1], 8);
    EXPECT_EQ(GC::partymemberid[2], 2);
    EXPECT_TRUE(member(2).isplayable);
    EXPECT_FALSE(member(0).isplayable);
    EXPECT_EQ(member(2).gameObject().name(), "Player3");
}

TEST_F(PartyFormation, TheButtonsActOnTheLeaderOnlyAndNotOnAnEmptyParty) {
    openWithMembers({0, 1});
    party().pushJumpButton();
    EXPECT_EQ(member(1).jumpcnt, 1);
    EXPECT_EQ(member(0).jumpcnt, 0) << "the follower waits for the leader's x";
    party().pushAttackButton();
    EXPECT_TRUE(member(1).attackflg);
    EXPECT_FALSE(member(0).attackflg);

    // Empties the party from the front: slot 1 goes first, then slot 0, which has become the
    // leader by then.
    member(1).damage();
    party().removeMember();
    member(0).damage();
    party().removeMember();
    ASSERT_EQ(party().nowplayercnt, 0);
    party().pushJumpButton();
    party().pushAttackButton(); // nothing to act on, nothing breaks
    SUCCEED();
}

TEST_F(PartyFormation, TheCKeyAddsARandomMemberThroughTheDebugAid) {
    openWithMembers({0});
    eng::GameObject* dbg = scene().createObject("DebugAddChara");
    dbg->addComponent<DebugAddChara>()->partycontroller = &party();
    // Frames without the key come first, to show that the component adds nobody by itself.
    frames(2);
    EXPECT_EQ(party().nowplayercnt, 1) << "only on its key";
    app().queueKey(eng::Key::C);
    frames(1);
    EXPECT_EQ(party().nowplayercnt, 2);
    GC::nowgamemode = GC::MODE_GAME_GAMEOVER;
    app().queueKey(eng::Key::C);
    frames(1);
    EXPECT_EQ(party().nowplayercnt, 3) << "in every game mode";
}

} // namespace
