// Magical mode: the gauge and the button, the start (only while playing, once), the faster run,
// the end with its flash and the knock-out around the camera, the growing gauge, and the mode
// carried into the next map.
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/run/MainGameController.h"
#include "game/state/GlobalController.h"
#include "game/world/EnemyController.h"
#include "support/RunTestScene.h"

namespace {

using GC = GlobalController;

class MagicalMode : public test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        eng::Audio::clearPlayed();
        // The drop needs the star template; the world's own when its content is there.
        static eng::Template star{"PointStar", [](eng::GameObject&) {}};
        if (!eng::Resources::has("PointStar")) eng::Resources::add(&star);
    }
    bool gaugeShown() const { return run.display.hud.magicalgauge->gameObject().activeSelf(); }
    bool buttonShown() const { return run.display.hud.magicalbutton->gameObject().activeSelf(); }
    bool flashShown() const { return run.display.hud.MagicalPowerFlash->activeSelf(); }
    size_t plays(const char* clip) const { return eng::Audio::playsOf(clip).size(); }

    /// An enemy (or obstacle) standing in the map's container at world x, the camera's depth
    /// away from it in z.
    eng::GameObject* enemyAt(const char* container, float x, const char* tag,
                             EnemyController::ENEMY_NAME kind) {
        eng::GameObject* c = run.container(container);
        eng::GameObject* o = run.scene->createObject(std::string(tag) + std::to_string(int(x)), c);
        o->setTag(tag);
        o->transform().setPosition({x, 0, 0});
        eng::Rigidbody2DDef def;
        def.gravityScale = 0;
        o->addComponent<eng::Rigidbody2D>(def);
        o->addComponent<eng::BoxCollider2D>(eng::Vec2{1, 1})->setTrigger(true);
        o->addComponent<EnemyController>()->enemyname = kind;
        return o;
    }
    void fillGauge() {
        GC::magicalpower = GC::maxmagicalpower;
        frames(1);
    }
};

TEST_F(MagicalMode, AFullGaugeGivesWayToTheButtonWhichStartsTheModeOnlyWhilePlaying) {
    GC::Initialize();
    openRun();
    EXPECT_TRUE(gaugeShown());
    EXPECT_FALSE(buttonShown());
    EXPECT_FALSE(flashShown());

    // Pressed in preparation: nothing.
    run.game->setMagicalPower();
    EXPECT_FALSE(GC::magicalmode);

    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    GC::magicalpower = 40;
    frames(1);
    EXPECT_FLOAT_EQ(run.display.hud.magicalgauge->value(), 40);
    fillGauge();
    EXPECT_FALSE(gaugeShown());
    EXPECT_TRUE(buttonShown());

    GC::nowmovespeed = 14;
    ASSERT_TRUE(eng::UiSystem::tap("setMagicalPower"));
    EXPECT_TRUE(GC::magicalmode);
    EXPECT_FLOAT_EQ(GC::addmovespeed, 7);
    EXPECT_EQ(GC::questprogress[GC::MAGICALPOWER], 1);
    EXPECT_EQ(plays("se_magical_start"), 1u);
    EXPECT_TRUE(flashShown());
    EXPECT_TRUE(gaugeShown()) << "the gauge comes back to show the draining";
    EXPECT_FALSE(buttonShown());

    // A second press during the mode: nothing more.
    run.game->setMagicalPower();
    EXPECT_EQ(GC::questprogress[GC::MAGICALPOWER], 1);
    EXPECT_EQ(plays("se_magical_start"), 1u);

    frames(40);
    EXPECT_FALSE(flashShown()) << "the flash ends by hiding itself";
}

TEST_F(MagicalMode, AnEmptyGaugeEndsTheModeAndEveryGaugeIsFiftyLargerThanTheLast) {
    GC::Initialize();
    openRun();
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    const float sizes[] = {100, 150, 200, 250};
    for (float size : sizes) {
        EXPECT_FLOAT_EQ(GC::maxmagicalpower, size);
        EXPECT_FLOAT_EQ(run.display.hud.magicalgauge->maxValue(), size);
        fillGauge();
        run.game->setMagicalPower();
        ASSERT_TRUE(GC::magicalmode);
        // The leader drains a fiftieth of the size per step; the mode ends when it reaches 0.
        int changes = 0;
        while (GC::magicalmode && changes < 100) {
            GC::magicalpower += (GC::maxmagicalpower / -5.0f) * 0.1f;
            frames(1);
            ++changes;
        }
        EXPECT_EQ(changes, 50) << "every mode lasts the same number of changes";
        EXPECT_FLOAT_EQ(GC::addmovespeed, 0);
        EXPECT_FLOAT_EQ(GC::magicalpower, 0);
        frames(1);
        EXPECT_FLOAT_EQ(run.display.hud.magicalgauge->value(), 0);
    }
    EXPECT_EQ(plays("se_magical_end"), 4u);
}

TEST_F(MagicalMode, TheEndKnocksOutEverythingWithinTwentyFiveUnitsOfTheCameraInThreeDimensions) {
    GC::Initialize();
    openRun();
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    // The camera stands at x 0, ten units in front of the map.
    using E = EnemyController;
    eng::GameObject* near = enemyAt("Enemy", 20, "Enemy", E::Goblin); // 22.4 away
    eng::GameObject* far = enemyAt("Enemy", 30, "Enemy", E::Goblin);  // 31.6 away
    eng::GameObject* rock = enemyAt("Obstacle", -15, "Obstacle", E::Obstacle);
    enemyAt("Enemy", 5, "UnTouchObject", E::Goblin); // knocked out before
    frames(1);
    GC::magicalmode = true;
    eng::GameObject* stars = run.container("PointStar");
    size_t starsBefore = stars->children().size();

    run.game->endOfMagicalMode();
    EXPECT_EQ(near->tag(), "UnTouchObject");
    EXPECT_EQ(far->tag(), "Enemy");
    EXPECT_EQ(rock->tag(), "UnTouchObject") << "obstacles count the same";
    // Three knock-outs: the near enemy, the obstacle, and the one already out counts again.
    EXPECT_EQ(GC::nowknockout, 3);
    EXPECT_EQ(GC::nowcombo, 3);
    EXPECT_EQ(GC::questprogress[GC::ENEMY_ALL], 3);
    EXPECT_EQ(GC::questprogress[GC::ENEMY_OBSTACLE], 1);
    EXPECT_EQ(GC::questprogress[GC::ENEMY_GOBLIN], 2);
    // Stars only from the enemy that was still standing (the obstacle drops none, the knocked-out
    // one no longer says "Enemy").
    size_t dropped = stars->children().size() - starsBefore;
    EXPECT_GE(dropped, 1u);
    EXPECT_LE(dropped, 2u);
}

TEST_F(MagicalMode, AModeCutShortByAStageClearEndsAtTheNextMapsStartAndStillCountsForTheQuest) {
    GC::Initialize();
    openRun();
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    fillGauge();
    run.game->setMagicalPower();
    EXPECT_EQ(GC::questprogress[GC::MAGICALPOWER], 1);

    // The goal comes during the mode: the next map begins with it still on.
    GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
    GC::questnum = GC::MAGICALPOWER;
    GC::questparam = 2;
    GC::questreward = 20;
    eng::Audio::clearPlayed();
    openRun();
    EXPECT_FALSE(GC::magicalmode);
    EXPECT_FLOAT_EQ(GC::magicalpower, 0);
    EXPECT_FLOAT_EQ(GC::maxmagicalpower, 150);
    EXPECT_FLOAT_EQ(run.display.hud.magicalgauge->maxValue(), 150);
    EXPECT_EQ(plays("se_magical_end"), 1u);
    EXPECT_TRUE(flashShown());
    EXPECT_TRUE(gaugeShown());
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(GC::questprogress[GC::MAGICALPOWER], 1);
    EXPECT_FALSE(GC::isquestcomplete);
}

} // namespace
