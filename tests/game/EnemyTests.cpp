// Enemies and obstacles: walking and turning at edges, the stomp and the attack knock-outs with
// their counters, stars, effects, shake and removal, and the fading of sprite and skeleton
// figures.
#include "content/Registry.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/fx/CameraImpulse.h"
#include "engine/fx/CameraImpulseSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"
#include "game/world/EnemyController.h"
#include "support/WorldFixture.h"
#include "support/WorldTestMap.h"

#include <set>

namespace {

using G = GlobalController;
using E = EnemyController;

// Counts the effects created by name.
int g_pink = 0, g_blue = 0;
// Counts creations, not living effects: the counter rises in awake and nothing lowers it when the
// object goes.
class EffectProbe : public eng::Behaviour {
public:
    explicit EffectProbe(int* counter) : counter_(counter) {}
    void awake() override { ++*counter_; }

private:
    int* counter_;
};

// The templates are static because they are registered by address and this runs again in each
// test's SetUp.
void registerTestResources() {
    static const eng::Template pink{
        "hit - pink 1", [](eng::GameObject& root) { root.addComponent<EffectProbe>(&g_pink); }};
    static const eng::Template blue{
        "hit - blue 1", [](eng::GameObject& root) { root.addComponent<EffectProbe>(&g_blue); }};
    static const eng::Template star{"PointStar",
                                    [](eng::GameObject& root) { root.setTag("TestStar"); }};
    eng::Resources::add(&pink);
    eng::Resources::add(&blue);
    eng::Resources::add(&star);
}

std::shared_ptr<const eng::SkeletonData> testSkeleton() {
    static auto data = [] {
        auto d = std::make_shared<eng::SkeletonData>("TestFigure");
        d->addBone({.name = "root"});
        return std::shared_ptr<const eng::SkeletonData>(d);
    }();
    return data;
}

// The defaults give a small walking slime. Designated initialisers such as {.tag = ..., .name =
// ...} must follow the order of the fields here, so reordering them breaks the callers.
struct EnemyTraits {
    const char* tag = content::tag::Enemy;
    E::ENEMY_NAME name = E::Slime;
    E::SIZE size = E::SMALL;
    float speed = 2;
    bool skeleton = false;
};

// An enemy as the game builds one: a body with rotation locked, the trigger box on the enemy
// layer, solid feet on a child, a sprite or a skeleton, a shake source.
eng::GameObject* makeEnemy(eng::Scene& scene, eng::GameObject* parent, eng::Vec3 at,
                           EnemyTraits traits) {
    eng::GameObject* o = scene.createObject("TestEnemy", parent);
    o->transform().setPosition(at);
    o->setTag(traits.tag);
    o->setLayer(content::layer::Enemy);
    eng::Rigidbody2DDef d;
    d.mass = 1;
    d.freezeRotation = true;
    o->addComponent<eng::Rigidbody2D>(d);
    // The origin is at the bottom of the figure: this box reaches from 0 to 0.8 above it and the
    // feet box from 0 to 0.2, so an enemy spawned at y = 1 stands on the floor's top.
    o->addComponent<eng::BoxCollider2D>(eng::Vec2{0.8f, 0.8f}, eng::Vec2{0, 0.4f})
        ->setTrigger(true);
    eng::GameObject* feet = scene.createObject("Feet", o);
    feet->setLayer(content::layer::EnemyFoot);
    feet->transform().setLocalPosition({0, 0, 0});
    feet->addComponent<eng::BoxCollider2D>(eng::Vec2{0.6f, 0.2f}, eng::Vec2{0, 0.1f});
    if (traits.skeleton)
        o->addComponent<eng::SkeletonAnimation>(testSkeleton());
    else
        o->addComponent<eng::SpriteRenderer>();
    o->addComponent<eng::CameraImpulseSource>();
    auto* ec = o->addComponent<E>();
    // These fields are written after the component exists, so anything it does while being added
    // still sees its defaults.
    ec->blockLayer = eng::Layers::mask({content::layer::Floor});
    ec->movespeed = traits.speed;
    ec->enemyname = traits.name;
    ec->enemysize = traits.size;
    return o;
}

class Enemies : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registerTestResources();
        // The counters are globals and would carry over from the test before.
        g_pink = g_blue = 0;
        G::nowgamemode = G::MODE_GAME_PLAYING;
        openWorld({-500, 0, 0});
        createMap(); // a floor 24 wide, its top at y = 1, from x = -6 to 18
        frames(1);
    }
    eng::GameObject& enemies() { return test::WorldTestMap::container(*soc, "Enemy"); }
    // The reference is good only while the object lives; a test that waits for the removal holds
    // an eng::Ref as well. Obstacles spawned here also land in the Enemy container.
    E& spawn(eng::Vec3 at, EnemyTraits traits = {}) {
        return *makeEnemy(*scene, &enemies(), at, traits)->getComponent<E>();
    }
    // A trigger box of 1 by 1 centred on `at`, which no test removes. Both kinds of hit use the
    // same layer, so the tag alone tells a stomp from an attack.
    eng::GameObject* touch(const char* tag, eng::Vec3 at) {
        eng::GameObject* o = scene->createObject(std::string("Toucher_") + tag);
        o->setTag(tag);
        o->setLayer(content::layer::PlayerAttack);
        o->transform().setPosition(at);
        o->addComponent<eng::BoxCollider2D>(eng::Vec2{1, 1})->setTrigger(true);
        return o;
    }
    int stars() const { return int(contents("PointStar").size()); }
};

TEST_F(Enemies, AnEnemyTurnsAtEachEdgeWhileAnObstacleWalksOffAndFalls) {
    E& enemy = spawn({0, 1, 0});
    E& obstacle = spawn({4, 1, 0}, {.tag = content::tag::Obstacle, .name = E::Obstacle});
    float minX = 1e9f, maxX = -1e9f;
    std::set<int> directions;
    // Twenty seconds at 60 frames a second. Meeting both edges from x = 0 takes 5.5 units to the
    // left turn and 23 to the right one, so a much slower enemy would need a longer run.
    for (int f = 0; f < 60 * 20; ++f) {
        frames(1);
        float x = enemy.transform().position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        directions.insert(enemy.direction);
    }
    // Walked back and forth over the whole floor and never left it.
    EXPECT_EQ(directions.size(), 2u);
    EXPECT_NEAR(minX, -6 + 0.5f, 0.1f);
    EXPECT_NEAR(maxX, 18 - 0.5f, 0.1f);
    EXPECT_GT(enemy.transform().position().y, 0.9f);
    // Facing follows the direction: the art faces right at positive scale.
    EXPECT_EQ(enemy.transform().localScale().x < 0, enemy.direction == E::LEFT);
    // The obstacle kept walking left off the edge.
    EXPECT_EQ(obstacle.direction, E::LEFT);
    EXPECT_LT(obstacle.transform().position().y, -20.0f);
}

TEST_F(Enemies, AStompKnocksOutOnceAndCountsTheStomp) {
    E& enemy = spawn({0, 1, 0}, {.name = E::Goblin, .size = E::SMALL});
    eng::GameObject* foot = touch(content::tag::TramplingCollider, {0, 1.5f, 0});
    frames(2);
    EXPECT_EQ(enemy.gameObject().tag(), "UnTouchObject");
    EXPECT_EQ(enemy.gameObject().layer(), eng::Layers::layer("UnTouchObject"));
    // The solid feet sit on a child with its own layer, so the change has to reach children as
    // well as the root.
    EXPECT_EQ(enemy.gameObject().findChild("Feet")->layer(), eng::Layers::layer("UnTouchObject"));
    EXPECT_FLOAT_EQ(enemy.transform().localScale().y, 0.5f);
    EXPECT_GT(enemy.rb->velocity().x, 6.0f); // flung right and up
    EXPECT_EQ(G::nowcombo, 1);
    EXPECT_EQ(G::nowknockout, 1);
    EXPECT_EQ(G::questprogress[G::ENEMY_ALL], 1);
    EXPECT_EQ(G::questprogress[G::ENEMY_TRAMPLING], 1);
    EXPECT_EQ(G::questprogress[G::ENEMY_SIZE_SMALL], 1);
    EXPECT_EQ(G::questprogress[G::ENEMY_GOBLIN], 1);
    EXPECT_EQ(g_pink, 1);
    EXPECT_EQ(g_blue, 0);
    EXPECT_TRUE(eng::Log::contains("bestcombo:0: combo:1: knockout:1"));

    // Still overlapping, and hit again later: a knocked-out enemy never counts twice.
    touch(content::tag::AttackCollider, enemy.transform().position());
    // The enemy has been flung away, so the foot is brought back onto it to make contact again.
    foot->transform().setPosition(enemy.transform().position());
    frames(10);
    EXPECT_EQ(G::nowknockout, 1);
    EXPECT_EQ(g_pink + g_blue, 1);
}

TEST_F(Enemies, AnAttackKnocksOutSpinningWithAShake) {
    // Impulses are kept globally; clearing them makes the count of 1 below belong to this
    // knock-out.
    eng::CameraImpulse::clear();
    E& enemy = spawn({2, 1, 0}, {.name = E::Orge, .size = E::BIG});
    touch(content::tag::AttackCollider, {2.5f, 1.5f, 0});
    frames(2);
    EXPECT_EQ(enemy.gameObject().tag(), "UnTouchObject");
    // makeEnemy locks the rotation, so the knock-out must release it before the body can spin.
    EXPECT_FALSE(enemy.rb->freezeRotation());
    EXPECT_LT(enemy.rb->angularVelocity(), 0.0f); // clockwise
    EXPECT_GT(enemy.rb->velocity().y, 10.0f);
    EXPECT_EQ(eng::CameraImpulse::activeCount(), 1u);
    EXPECT_EQ(G::questprogress[G::ENEMY_ALL], 1);
    EXPECT_EQ(G::questprogress[G::ENEMY_TRAMPLING], 0);
    EXPECT_EQ(G::questprogress[G::ENEMY_SIZE_BIG], 1);
    EXPECT_EQ(G::questprogress[G::ENEMY_ORGE], 1);
    EXPECT_EQ(g_blue, 1);
    EXPECT_EQ(g_pink, 0);
}

TEST_F(Enemies, QuestCountersBySizeAndKind) {
    struct Case {
        E::ENEMY_NAME name;
        E::SIZE size;
        int sizeQuest, kindQuest;
    };
    // The knight's size is OTHER, and it is expected to count as big.
    for (Case c : {Case{E::Slime, E::SMALL, G::ENEMY_SIZE_SMALL, G::ENEMY_SLIME},
                   Case{E::FireGiant, E::BIG, G::ENEMY_SIZE_BIG, G::ENEMY_FIREGIANT},
                   Case{E::KingdomKnight, E::OTHER, G::ENEMY_SIZE_BIG, G::ENEMY_KINGDOMKNIGHT},
                   Case{E::Obstacle, E::SMALL, G::ENEMY_SIZE_SMALL, G::ENEMY_OBSTACLE}}) {
        SCOPED_TRACE(c.name);
        G::clearQuestCount();
        E& e = spawn({0, 1, 0}, {.name = c.name, .size = c.size});
        e.damage(E::DAMAGE_ATTACK, e.transform().position());
        EXPECT_EQ(G::questprogress[size_t(c.sizeQuest)], 1);
        EXPECT_EQ(G::questprogress[size_t(c.kindQuest)], 1);
        int total = 0;
        for (int v : G::questprogress)
            total += v;
        EXPECT_EQ(total, 3); // all, size, kind
    }
}

TEST_F(Enemies, StarDropGrowsWithTheComboAndObstaclesDropNone) {
    struct Case {
        int comboBefore;
        std::set<int> counts;
    };
    // A knock-out raises the combo by one, so these become 1, 10, 50 and 201 with the hit. The
    // last two drop the same number of stars: the growth has stopped by then.
    for (Case c : {Case{0, {1, 2}}, Case{9, {2, 3}}, Case{49, {6, 7}}, Case{200, {6, 7}}}) {
        SCOPED_TRACE(c.comboBefore);
        std::set<int> seen;
        // One knock-out shows one of the two possible counts, so it takes many rounds for `seen`
        // to hold both; the comparison below fails if either is missing or a third appears.
        for (int i = 0; i < 30; ++i) {
            // Stars of the previous round must go, or the count adds up. No frame runs before
            // stars() is called, so contents() has to leave destroyed stars out at once.
            for (auto* s : contents("PointStar"))
                eng::GameObject::destroy(s);
            G::nowcombo = c.comboBefore;
            E& e = spawn({float(i % 10), 1, 0});
            eng::Vec3 at = e.transform().position();
            e.damage(E::DAMAGE_TRAMPLING, at);
            seen.insert(stars());
            for (auto* s : contents("PointStar")) {
                eng::Vec3 p = s->transform().position();
                // A star appears at the enemy's x or one unit to its left, and one unit above it.
                EXPECT_TRUE(p.x == at.x || p.x == at.x - 1) << p.x;
                EXPECT_FLOAT_EQ(p.y, at.y + 1);
            }
            EXPECT_EQ(e.pointstarpos, at);
        }
        EXPECT_EQ(seen, c.counts);
    }
    for (auto* s : contents("PointStar"))
        eng::GameObject::destroy(s);
    G::nowcombo = 0;
    // The rounds above added 4 * 30 = 120 knock-outs, so the counter is reset for the 1 below to
    // mean the rock alone.
    G::nowknockout = 0;
    E& rock = spawn({0, 1, 0}, {.tag = content::tag::Obstacle, .name = E::Obstacle});
    rock.damage(E::DAMAGE_ATTACK, rock.transform().position());
    EXPECT_EQ(stars(), 0);
    EXPECT_EQ(G::nowcombo, 1);
    EXPECT_EQ(G::nowknockout, 1);
}

TEST_F(Enemies, AKnockedOutEnemyHitAgainCountsAgainWithoutStars) {
    E& e = spawn({0, 1, 0});
    e.damage(E::DAMAGE_ATTACK, e.transform().position());
    int first = stars();
    EXPECT_GE(first, 1);
    // The guard against counting twice lies in the handling of contacts, not in damage: a direct
    // second call adds to the counters and makes another effect, and only the stars are held back.
    e.damage(E::DAMAGE_ATTACK, e.transform().position());
    EXPECT_EQ(stars(), first);
    EXPECT_EQ(G::nowknockout, 2);
    EXPECT_EQ(G::questprogress[G::ENEMY_ALL], 2);
    EXPECT_EQ(g_blue, 2);
}

TEST_F(Enemies, KnockedOutFiguresFadeOutThenGo) {
    for (bool skeleton : {false, true}) {
        SCOPED_TRACE(skeleton);
        E& e = spawn({0, 1, 0}, {.skeleton = skeleton});
        eng::Ref<eng::GameObject> obj = &e.gameObject();
        // Reads through e, so it may be called only while the object exists.
        auto alpha = [&] { return skeleton ? e.sa->alpha() : e.sr->color.a; };
        frames(30);
        EXPECT_FLOAT_EQ(alpha(), 1.0f); // walking enemies do not fade
        e.damage(E::DAMAGE_TRAMPLING, e.transform().position());
        frames(75); // 1.25 s
        EXPECT_NEAR(alpha(), 0.5f, 0.01f);
        frames(76); // past 2.5 s
        ASSERT_TRUE(obj);
        EXPECT_EQ(alpha(), 0.0f);
        // The figure stays invisible for about another half second: 75 + 76 + 28 = 179 frames is
        // 2.98 s, and the 3 after it bring 3.03 s, past the removal at about 3 s.
        frames(28); // 2.98 s
        EXPECT_TRUE(obj);
        frames(3);
        EXPECT_FALSE(obj);
    }
}

TEST_F(Enemies, KnockOutsSoundOnlyInPlayButAlwaysCount) {
    static const eng::AudioClip hits[4] = {
        {"dmg1", {0, 0}}, {"dmg2", {0, 0}}, {"dmg3", {0, 0}}, {"dmg4", {0, 0}}};
    eng::GameObject* player = scene->createObject("SEAudioManager");
    player->addComponent<eng::AudioSource>();
    auto* se = player->addComponent<SEAudioManagerScript>();
    for (auto& clip : hits)
        se->se_damage.push_back(&clip);
    eng::Audio::clearPlayed();
    struct Case {
        int mode;
        size_t sounds;
    };
    int knockouts = 0;
    for (Case c : {Case{G::MODE_GAME_PLAYING, 1}, Case{G::MODE_GAME_STAGECLEAR, 0},
                   Case{G::MODE_GAME_GAMEOVER, 0}, Case{G::MODE_GAME_PREPARE, 0}}) {
        SCOPED_TRACE(c.mode);
        eng::Audio::clearPlayed();
        G::nowgamemode = c.mode;
        E& e = spawn({0, 1, 0});
        e.damage(E::DAMAGE_ATTACK, e.transform().position());
        EXPECT_EQ(eng::Audio::playsOf("dmg4").size(), c.sounds);
        // No other clip may sound. Were nothing played where one play is expected, the unsigned
        // subtraction would wrap to a huge number and still fail.
        EXPECT_EQ(eng::Audio::played().size() - (c.sounds ? 1 : 0), 0u);
        // The counters are not reset between cases, so they run 1, 2, 3, 4; the increment here
        // must come before the next line uses it.
        EXPECT_EQ(G::nowknockout, ++knockouts);
        EXPECT_EQ(G::questprogress[G::ENEMY_ALL], knockouts);
    }
}

} // namespace
