// Every enemy and obstacle on a floor: walks along its floor, turns at the edge (enemies only),
// and on a knock-out keeps the score (combo, knock-outs, point stars, quest counters), plays the
// hit effect and sound, and removes itself three seconds later.
#pragma once

#include "game/world/StageObjectParentController.h"

#include <cstdint>

namespace eng {
class Rigidbody2D;
class BoxCollider2D;
class CameraImpulseSource;
class SkeletonAnimation;
class SpriteRenderer;
} // namespace eng

class SEAudioManagerScript;

class EnemyController : public StageObjectParentController {
public:
    static constexpr int DAMAGE_ATTACK = 0;
    static constexpr int DAMAGE_TRAMPLING = 1;
    static constexpr int EFFECT_SLASHBLUE1 = 0;
    static constexpr int EFFECT_HITPINK1 = 1;
    static constexpr int MAX_APPEAR_POINTSTAR = 6;

    enum MOVE_DIRECTION : int32_t { RIGHT = 0, LEFT = 1 };
    enum SIZE : int32_t { SMALL = 0, BIG = 1, OTHER = 2 };
    enum ENEMY_NAME : int32_t {
        Obstacle = 0,
        Slime = 1,
        Goblin = 2,
        Orge = 3,
        RedCrab = 4,
        Hippo = 5,
        StoneGolem = 6,
        RedFlog = 7,
        Minotaur = 8,
        SkeletonFighter = 9,
        SnowJr = 10,
        SnowMan = 11,
        FireBall = 12,
        FireGiant = 13,
        Mandragora = 14,
        OldBigTree = 15,
        ArmorGhost = 16,
        KingdomKnight = 17,
    };

    const char* typeName() const override { return "EnemyController"; }

    // Set in the template.
    uint32_t blockLayer = 0;
    float movespeed = 0;
    ENEMY_NAME enemyname = Obstacle;
    SIZE enemysize = SMALL;
    // Found at creation.
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<eng::BoxCollider2D> box;
    eng::Ref<eng::CameraImpulseSource> cis;
    eng::Ref<eng::SkeletonAnimation> sa;
    eng::Ref<eng::SpriteRenderer> sr;
    eng::Vec3 pointstarpos;
    eng::Ref<SEAudioManagerScript> seaudio;
    MOVE_DIRECTION direction = LEFT;

    /// Finds the party, the body, box, shake source, skeleton or sprite and the effect player;
    /// starts walking left.
    void awake() override;
    /// Turns at an edge, fades once knocked out, and goes once far behind the party.
    void update() override;
    /// setMoving().
    void fixedUpdate() override;
    /// A stomp area knocks out by trampling, an attack area or object by attack; a knocked-out
    /// object ignores everything.
    void onTriggerEnter(eng::GameObject& other) override;

    /// Whether there is ground on blockLayer within two scale units below the point half a scale
    /// unit ahead (a line cast that also counts the floor around its start).
    bool isGround();
    /// Turns round; obstacles and knocked-out objects never do.
    void changeDirection();
    /// Walks and turns at edges (not knocked out, not an obstacle).
    bool canTurn() const;
    /// Faces the walking direction and walks at movespeed, keeping the vertical velocity.
    void setMoving();
    /// Fades a knocked-out figure by 0.4 alpha per second (skeleton or sprite).
    void setTransparent();
    /// The single knock-out operation for enemies and obstacles: counts, stars, the push, the
    /// effect, the sound in play, the quest counters, and the removal 3 seconds later. It does
    /// not test the tag, so an object knocked out before counts again (without stars).
    void damage(int pattern, eng::Vec3 effectpos);
    /// Drops min(combo / 10 + 1, 6) + 0..1 point stars into the map's star container (enemies
    /// only).
    void setPointStar();
    /// Raises the quest counters of a knock-out: all, stomps, size class, kind.
    void checkQuestEnemyCount(int pattern);
    /// Destroys the object.
    void destroyObject();
};
