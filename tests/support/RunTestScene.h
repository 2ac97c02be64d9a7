// A run scene for the run controller's tests: the real heads-up display and pause panel, wired as
// the game wires them, the sound players, a camera at the run's depth, and the run controller with
// plain test maps (a root with the five containers) in place of the world's maps. No party: tests
// set the game state the party would.
#pragma once

#include "content/scenes/MainGame.h"
#include "support/EngineFixture.h"

namespace eng {
class Camera;
class VirtualCamera;
} // namespace eng

class BGMAudioManagerScript;
class MainGameController;
class SEAudioManagerScript;

namespace test {

struct RunTestScene {
    eng::Scene* scene = nullptr;
    MainGameController* game = nullptr;
    content::RunDisplay display;
    eng::Camera* camera = nullptr;
    eng::VirtualCamera* rig = nullptr;
    BGMAudioManagerScript* music = nullptr;
    SEAudioManagerScript* effects = nullptr;

    /// The map object's container of that name.
    eng::GameObject* container(const char* name) const;
};

/// The game's layers and content registered (templates found by name), a clean game state.
class RunFixture : public EngineFixture {
protected:
    void SetUp() override;

    /// Builds and opens the test run scene (its creation runs the map set-up), then runs one
    /// frame (the display set-up).
    RunTestScene& openRun();
    RunTestScene run;
};

} // namespace test
