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

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(eng::GameObject& other) override;

    bool isGround();
    void changeDirection();
    void setMoving();
    void setTransparent();
    /// The single knock-out operation for enemies and obstacles.
    void damage(int pattern, eng::Vec3 effectpos);
    void setPointStar();
    void checkQuestEnemyCount(int pattern);
    void destroyObject();
};
