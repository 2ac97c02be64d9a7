// Every character's own attack with the shipped templates: one attack each, standing still in
// front of three enemies, checking what it creates (class, count, where, under
// "TemporaryObject"), the sounds, whether the attack area was used, and which enemies fall; then
// the attacks that hang on animation events.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"
#include "game/world/EnemyController.h"
#include "support/PartyStage.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using GC = GlobalController;
using SE = SEAudioManagerScript;

// Drives one character through its attack on a small stage and compares what was seen with a table
// of expectations. The fixture lands the character, stops its run and places the enemies. The
// table-driven test then presses attack and samples the stage after each frame, because objects,
// the attack area and enemies can all change before the end. The remaining tests read event times
// from the skeleton's "Attack" animation and step to just before and just after them, so they
// follow the animation data instead of fixed frame numbers.
struct Launch {
    std::string cls;
    int count;
};

struct SpecialCase {
    int charanum;
    std::vector<Launch> creates;
    std::vector<int> sounds; // SE_TYPE, in order (landings and cartridge clinks aside)
    bool usesArea;
    // Compared as a whole string with fallen(), which returns its letters sorted and without
    // repeats, so write "AC" and not "CA".
    std::string knockedOut; // of the enemies A (2.6 ahead), B (8), C (15)
    // Expected x and y of each created object, cartridges excepted, relative to where the
    // character stood before the attack. A row that leaves it out gets this value; Wistara's row
    // overrides it with a point behind and above.
    eng::Vec2 offset{2, 1.5f};
};

// Lets the test framework name the failing row by its character instead of dumping the struct's
// bytes.
std::ostream& operator<<(std::ostream& os, const SpecialCase& c) {
    return os << "character " << c.charanum;
}

const std::vector<SpecialCase>& cases() {
    static const std::vector<SpecialCase> list = {
        {GC::Tessaly, {}, {SE::ATTACK_SWING}, true, "A"},
        // The three stars start inside A: one sticks there, the other two fly on, and the middle
        // arc comes down on C.
        {GC::Quillon, {{"QuillonStarController", 3}}, {SE::STAR_KIRARI}, false, "AC"},
        {GC::Dravina,
         {{"DravinaBulletController", 2}, {"DravinaCartridgeController", 2}},
         {SE::ATTACK_SWING, SE::PISTOL1, SE::ATTACK_SWING, SE::PISTOL2},
         false,
         "AB"},
        {GC::Bellamor, {{"BellamorAttackColliderController", 1}}, {SE::ATTACK_SWING}, false, "AB"},
        {GC::Ostrelle, {}, {SE::SWORD_SWING1}, true, "A"},
        {GC::Vesperin, {{"VesperinAttackController", 1}}, {SE::ATTACK_SWING}, false, "ABC"},
        {GC::Tamsoria, {{"TamsoriaSyurikenController", 1}}, {SE::SYURIKEN}, false, "A"},
        {GC::Gwenolde, {}, {SE::ATTACK_SWING}, true, "A"},
        {GC::Ixarra, {{"IxarraAttackColliderController", 1}}, {SE::ATTACK_SWING}, false, "ABC"},
        {GC::Corvaine, {}, {SE::FIRE}, true, "A"},
        {GC::Hestrel,
         {{"HestrelSickleController", 2}},
         {SE::ATTACK_SWING, SE::ATTACK_SWING},
         false,
         "ABC"},
        {GC::Lumenor, {}, {SE::ATTACK_SWING}, true, "A"},
        {GC::Galvessa, {{"GalvessaAttackColliderController", 1}}, {SE::ATTACK_SWING}, false, "A"},
        {GC::Zephrine, {{"MoveAttackParentController", 1}}, {SE::LAZER}, false, "AB"},
        {GC::Wistara,
         {{"WistaraAttackColliderController", 1}},
         {SE::ATTACK_SWING},
         false,
         "ABC",
         {-1, 2.5f}},
        {GC::Drumorah, {{"DrumorahAttackColliderController", 1}}, {SE::ATTACK_SWING}, false, "ABC"},
        {GC::Selvarin, {}, {SE::GUITER}, true, "A"},
        {GC::Nimbrett, {}, {SE::MACHINEGUN, SE::PREPARE_PISTOL}, true, "A"},
    };
    return list;
}

// Names an object by its first component whose type name ends in the ten letters of "Controller"
// and has something before them: "DravinaBulletController" has 23 letters, so the comparison
// starts at 13. An object without such a component becomes "?", which matches no expected class
// and so fails the count.
std::string behaviourOf(const eng::GameObject& obj) {
    for (auto& c : obj.components()) {
        std::string n = c->typeName();
        if (n.size() > 10 && n.compare(n.size() - 10, 10, "Controller") == 0) return n;
    }
    return "?";
}

class Specials : public test::PartyFixture {
protected:
    /// The character `charanum` alone on the stage, landed and then held in place (attack objects
    /// still take the run's speed), with (big) enemies standing 2.6, 8 and 15 units ahead.
    PlayerControllerParent& standBeforeEnemies(int charanum, bool withEnemies = true) {
        openStage({.selected = charanum});
        frames(30);
        PlayerControllerParent& p = member();
        p.movespeed = 0;
        frames(10);
        if (!withEnemies) return p;
        // Read only after the character has stopped; taken earlier, the run would eat into the
        // 2.6, 8 and 15 unit gaps.
        float x = p.transform().position().x;
        enemies = {{'A', &addEnemy({x + 2.6f, 0, 0})},
                   {'B', &addEnemy({x + 8, 0, 0})},
                   {'C', &addEnemy({x + 15, 0, 0})}};
        frames(5);
        return p;
    }
    // Adds to what earlier calls found. An enemy counts once it is gone or carries the untouchable
    // tag, and its letter then stays in the set, so calling this every frame also catches a state
    // that does not last.
    std::string fallen() {
        for (auto& [name, ref] : enemies)
            if (!ref || ref->gameObject().compareTag("UnTouchObject")) down.insert(name);
        return std::string(down.begin(), down.end());
    }
    std::vector<std::pair<char, eng::Ref<EnemyController>>> enemies;
    std::set<char> down;
};

class SpecialAttack : public Specials, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialAttack, OneAttack) {
    const SpecialCase& c = GetParam();
    PlayerControllerParent& p = standBeforeEnemies(c.charanum);
    eng::Vec3 at = p.transform().position();

    std::map<std::string, int> created;
    std::vector<eng::Ref<eng::GameObject>> seen; // a new object may reuse a freed one's place
    bool areaUsed = false;
    auto watch = [&] {
        // A new object is measured the first time it is seen, so this has to run right after the
        // press and after every single frame; a longer step would let a moving object leave its
        // starting point.
        for (eng::GameObject* o : launched()) {
            if (std::any_of(seen.begin(), seen.end(), [&](auto& r) { return r.get() == o; }))
                continue;
            seen.emplace_back(o);
            ++created[behaviourOf(*o)];
            if (behaviourOf(*o) != "DravinaCartridgeController") {
                eng::Vec3 d = o->transform().position() - at;
                EXPECT_NEAR(d.x, c.offset.x, 1e-3f) << behaviourOf(*o);
                EXPECT_NEAR(d.y, c.offset.y, 1e-3f) << behaviourOf(*o);
            }
        }
        if (p.attackcollider && p.attackcollider->activeSelf()) areaUsed = true;
        // Called for its effect on the set of fallen enemies; the returned string is not needed
        // here.
        fallen();
    };
    p.Attack();
    watch();
    // 240 frames are four seconds at 60 a second, and the attack has to be over by then.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        watch();
    }
    EXPECT_FALSE(p.attackflg) << "the attack ended";

    std::map<std::string, int> expected;
    for (const Launch& l : c.creates)
        expected[l.cls] = l.count;
    // The maps must match exactly: an unexpected class fails as much as a missing one, and a row
    // with no launches demands that nothing was created.
    EXPECT_EQ(created, expected);
    EXPECT_EQ(areaUsed, c.usesArea);
    EXPECT_EQ(fallen(), c.knockedOut);

    std::vector<std::string> want, got;
    for (int s : c.sounds)
        want.push_back(effectName(s));
    // Drops landings, cartridges and damage sounds, which are not listed in the table. What
    // remains is compared in order, so Dravina's two swings must each come before their own shot.
    for (const std::string& clip : effectsPlayed())
        if (clip != effectName(SE::LANDING) && clip != effectName(SE::CARTRIDGE) &&
            clip.find("DAMAGE") == std::string::npos && clip != damageName(SE::DAMAGE4))
            got.push_back(clip);
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(AllCharacters, SpecialAttack, ::testing::ValuesIn(cases()));

/// The time of the named event in the character's "Attack", from its skeleton.
float eventTime(PlayerControllerParent& p, const std::string& name, int nth = 0) {
    const eng::Animation* a = p.skeletonanimation->skeletonData().findAnimation("Attack");
    int seenCount = 0;
    // The counter moves only when the name matches, so nth counts from zero among events of that
    // name: 1 gives the second one.
    for (const eng::EventKey& k : a->events())
        if (k.name == name && seenCount++ == nth) return k.time;
    // Records a failure without stopping the test, which goes on with time 0.
    ADD_FAILURE() << "no event " << name;
    return 0;
}

TEST_F(Specials, DravinaShootsOnlyAtTheShotEventsEachWithACartridge) {
    PlayerControllerParent& p = standBeforeEnemies(GC::Dravina, false);
    float first = eventTime(p, "FireGunShot1"), second = eventTime(p, "FireGunShot2");
    ASSERT_LT(first, second);
    p.Attack();
    EXPECT_TRUE(launched().empty()) << "nothing at the press";
    auto count = [&](const char* cls) {
        int n = 0;
        for (eng::GameObject* o : launched())
            n += behaviourOf(*o) == cls;
        return n;
    };
    float t = 0;
    // Stops on the last whole frame before the event. With the event at 0.26 s it runs 15 frames
    // to 0.25, since a sixteenth would reach 0.267.
    while (t + 1.0f / 60 < first) {
        frames(1);
        t += 1.0f / 60;
    }
    EXPECT_EQ(count("DravinaBulletController"), 0);
    // These two frames carry the animation over the first event. They are not added to t, so the
    // later loop really ends about four frames after the second event.
    frames(2);
    EXPECT_EQ(count("DravinaBulletController"), 1);
    EXPECT_EQ(count("DravinaCartridgeController"), 1);
    auto sounds = effectsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), effectName(SE::PISTOL1)), sounds.end());
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), effectName(SE::PISTOL2)), sounds.end());
    while (t < second + 2.0f / 60) {
        frames(1);
        t += 1.0f / 60;
    }
    EXPECT_EQ(count("DravinaCartridgeController"), 2);
    sounds = effectsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), effectName(SE::PISTOL2)), sounds.end());
}

TEST_F(Specials, HestrelThrowsASecondSickleAtTheThrowAndLogsEveryEvent) {
    PlayerControllerParent& p = standBeforeEnemies(GC::Hestrel);
    float release = eventTime(p, "originalThrowAttack");
    size_t events = p.skeletonanimation->skeletonData().findAnimation("Attack")->events().size();
    p.Attack();
    EXPECT_EQ(launched().size(), 1u) << "one sickle at the press";
    // Ends just short of the event: a release at 0.5 s gives 29 frames, and the three frames below
    // bring it to 32.
    frames(int(release * 60) - 1);
    EXPECT_EQ(launched().size(), 1u);
    frames(3);
    EXPECT_EQ(launched().size(), 2u) << "the second at the throw";
    // Gives the rest of the animation time to pass, so that the later events are logged before the
    // lines are counted.
    frames(60);
    int lines = 0;
    for (const eng::LogEntry& e : eng::Log::entries())
        if (e.text.rfind("event:", 0) == 0) ++lines;
    EXPECT_EQ(size_t(lines), events);
    EXPECT_TRUE(eng::Log::contains("event:originalThrowAttack"));
}

TEST_F(Specials, NimbrettsAreaStaysOnUntilEndOfAttack) {
    PlayerControllerParent& p = standBeforeEnemies(GC::Nimbrett);
    float end = eventTime(p, "endOfAttack");
    p.Attack();
    frames(int(end * 60) - 1);
    EXPECT_TRUE(p.attackcollider->activeSelf());
    frames(3);
    EXPECT_FALSE(p.attackcollider->activeSelf()) << "off at the event";
    auto sounds = effectsPlayed();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), effectName(SE::PREPARE_PISTOL));

    // An attack cut short before its event leaves the area on, whatever ends the animation; the
    // next event switches it off.
    runUntil([&] { return !p.attackflg; });
    // Pressed only after the first attack has cleared its flag, so this is a second, separate
    // attack.
    p.Attack();
    frames(3);
    // Replaces the attack on its track with no mixing time, three frames in, so playback never
    // reaches endOfAttack.
    p.skeletonanimation->state().setEmptyAnimation(1, 0);
    // Waits beyond the moment the event would have come, to show that time alone does not switch
    // the area off.
    frames(int(end * 60) + 10);
    EXPECT_TRUE(p.attackcollider->activeSelf());
    // Plays the animation directly, without Attack(), so that switching the area off can only come
    // from the event.
    p.skeletonanimation->state().setAnimation(1, "Attack", false);
    frames(int(end * 60) + 3);
    EXPECT_FALSE(p.attackcollider->activeSelf());
}

TEST_F(Specials, LaunchedObjectsSurviveTheirCharactersLoss) {
    PlayerControllerParent& p = standBeforeEnemies(GC::Hestrel);
    p.Attack();
    ASSERT_EQ(launched().size(), 1u);
    // Holds the sickle by reference, so the check after the character's removal can tell whether
    // it still exists.
    eng::Ref<eng::GameObject> sickle = launched()[0];
    float x0 = sickle->transform().position().x;
    p.damage();
    party().removeMember();
    frames(10);
    ASSERT_TRUE(sickle);
    // Ten frames are a sixth of a second, so the sickle must keep moving at more than 12 units a
    // second.
    EXPECT_GT(sickle->transform().position().x, x0 + 2) << "flies on by itself";
    EXPECT_EQ(sickle->transform().parent(), &temporaryObject().transform());
}

} // namespace
