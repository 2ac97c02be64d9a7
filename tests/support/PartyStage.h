// A run-like scene for the party's tests: everything the characters and the party find by name
// ("PartyController" with the eighteen character templates, "TemporaryObject", "SEAudioManager",
// "BGMAudioManager", "CM vcam1" following for a camera), a map-like root "Stage" with its
// containers, a long floor and, on demand, more floors and enemies. The game's layers, content
// and gravity are those of the shipped game.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

class EnemyController;
class PartyController;
class PlayerControllerParent;

namespace test {

/// A pick-up that vanishes when a party member's body touches it, as a friend crystal does.
class OpensOnTouch : public eng::Behaviour {
public:
    void onTriggerEnter(eng::GameObject& other) override {
        if (other.compareTag("Player")) eng::GameObject::destroy(&gameObject());
    }
};

struct PartyStageOptions {
    /// The character the party starts with (GlobalController::selectedplayerid).
    int selected = 0;
    /// The starting floor: its top edge is at y = 0 from `floorLeft` to `floorRight`.
    float floorLeft = -30;
    float floorRight = 3000;
    /// Called at the end of the scene's build, before the party is created.
    std::function<void(eng::Scene&)> extra;
};

/// Registers the scene builder under `name` (also "MainGame" for tests of the map reload).
void registerPartyStage(const std::string& name, PartyStageOptions options = {});

/// The game's layers, content modules and gravity, once per test.
void prepareGameContent();

/// Tests on a party stage. The game-state record starts clean and, as at the start of a run,
/// Initialize()d, with the mode MODE_GAME_PREPARE.
class PartyFixture : public EngineFixture {
protected:
    void SetUp() override;

    /// Registers and opens "PartyStage".
    eng::Scene& openStage(PartyStageOptions options = {});

    eng::Scene& scene() const;
    PartyController& party() const;
    /// The character in `slot` (0 = oldest); the leader by default.
    PlayerControllerParent& member(int slot = -1) const;
    eng::GameObject& temporaryObject() const;

    /// A static floor tagged "Floor" from `left` to `right` with its top edge at `top`, deep
    /// enough that nothing passes under it.
    eng::GameObject& addFloor(float left, float right, float top, float thickness = 40);
    /// An enemy (tag "Enemy") or obstacle standing with its feet at `feet`: a trigger box 1.2 wide
    /// and `height` tall (by default a big one: thrown attacks meet it on their way down), solid
    /// feet on the floor, the game's EnemyController, not walking.
    EnemyController& addEnemy(eng::Vec3 feet, const char* tag = "Enemy", bool gravity = true,
                              float height = 2.4f);
    /// An object tagged `tag` with a trigger box on the pick-up layer (goal gate, crystal).
    eng::GameObject& addMarker(eng::Vec3 centre, const char* tag, eng::Vec2 size = {1, 3});

    /// Presses the key N / M as a player would (down in the next frame) and runs that frame.
    void pressJump();
    void pressAttack();
    /// Runs frames until `done` holds or `maxFrames` ran; returns whether it held.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600);

    /// Every live object directly under "TemporaryObject".
    std::vector<eng::GameObject*> launched() const;
    /// Names of the effect clips played since the test began (the sound record), in order.
    std::vector<std::string> effectsPlayed() const;
    /// The name of effect `type` / hit sound `type` in the sound bank.
    static std::string effectName(int type);
    static std::string damageName(int type);
};

} // namespace test
