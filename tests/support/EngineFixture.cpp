/*
 * Gives a test a fresh engine. Much of the engine's state is global, so it is wiped before the app
 * is built and again after the app is destroyed. In between, tests open a scene and step the loop
 * by hand.
 */
#include "support/EngineFixture.h"

#include "engine/audio/Audio.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/state/GlobalController.h"
#include "game/state/binarySaveLoad.h"

namespace test {

void resetEngine(uint64_t seed) {
    eng::Runtime::reset();
    eng::Time::reset();
    eng::Input::reset();
    eng::Log::clearCapture();
    eng::Log::setEchoEnabled(false);
    eng::Audio::clearPlayed();
    eng::Random::seed(seed);
    eng::Time::setTimeScale(1);
    GlobalController::restoreStartValues();
    binarySaveLoad::restoreStartValues();
}

void EngineFixture::SetUp() {
    resetEngine();
    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.deterministic = true;
    app_ = std::make_unique<eng::App>(cfg);
    std::string err;
    // A failed start is a fatal failure, so gtest skips the test body but still runs TearDown.
    ASSERT_TRUE(app_->start(&err)) << err;
}

void EngineFixture::TearDown() {
    // The app is destroyed before the runtime is reset. The layers are cleared here because
    // resetEngine leaves them alone.
    app_.reset();
    eng::Runtime::reset();
    eng::Layers::reset();
}

eng::Scene& EngineFixture::openScene(const std::string& name,
                                     std::function<void(eng::Scene&)> builder) {
    eng::SceneManager::registerScene(
        name, builder ? builder : [](eng::Scene&) {});
    eng::SceneManager::loadNow(name);
    return *eng::SceneManager::activeScene();
}

void EngineFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        app_->frame();
}

} // namespace test
