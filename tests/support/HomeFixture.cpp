/*
 * Runs the game's menus against services on local data: an embedded backend working in this test's
 * folder and a house ad network. Both are held by the static OnlineServices, so SetUp installs
 * them and TearDown resets them for the next test. Tests then open a scene and run frames until
 * the text or button state they wait for shows up.
 */
#include "support/HomeFixture.h"

#include "backend/EmbeddedBackendClient.h"
#include "content/Game.h"
#include "content/Module.h"
#include "content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/HttpBackendClient.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/online/OnlineServices.h"
#include "support/FreePort.h"

#include <thread>
#include <unistd.h>

namespace test {

void HomeFixture::SetUp() {
    EngineFixture::SetUp();
    eng::Settings::resetToDefaults();
    content::defineSettings();
    content::registerLayers();
    content::registerAllModules();
    backend::EmbeddedClientSettings s;
    s.dataDir = data.path();
    s.passwordHashing = backend::PasswordHashing::TestOnlyFast;
    installBackend(std::make_unique<backend::EmbeddedBackendClient>(s));
    installAds(quickAds());
    // Comes last, when the app from the base SetUp, the content and both services are in place.
    content::attach(app());
}

void HomeFixture::TearDown() {
    // Done while the app and the data folder still exist: `data` is a member, so it outlives
    // TearDown.
    OnlineServices::reset();
    eng::Settings::resetToDefaults();
    EngineFixture::TearDown();
}

eng::ads::HouseAdSettings HomeFixture::quickAds() {
    eng::ads::HouseAdSettings s;
    s.loadDelay = 0.2f;
    s.videoSeconds = 1.0f;
    return s;
}

void HomeFixture::installAds(const eng::ads::HouseAdSettings& settings) {
    OnlineServices::setAds(std::make_unique<eng::ads::HouseAdNetwork>(
        settings, eng::ads::HouseAdTexts{}, std::vector<eng::ads::HouseCreative>{}));
}

void HomeFixture::installBackend(std::unique_ptr<eng::net::BackendClient> client) {
    OnlineServices::setBackend(std::move(client));
}

std::unique_ptr<eng::net::BackendClient> HomeFixture::unreachableBackend() {
    // A port that was free a moment ago: nothing listens there.
    eng::net::HttpClientSettings h;
    h.serviceAddress = "http://127.0.0.1:" + std::to_string(testsupport::freeLoopbackPort());
    h.appKey = "unreachable-test-key";
    // Bounds the wait should a connection hang instead of being refused.
    h.timeout = std::chrono::milliseconds(3000);
    return std::make_unique<eng::net::HttpBackendClient>(h);
}

void HomeFixture::open(const std::string& scene) {
    eng::SceneManager::loadNow(scene);
}

bool HomeFixture::framesUntil(const std::function<bool()>& done, int maxFrames) {
    // `done` is asked before each frame and once more after the last, so a condition that already
    // holds costs no frame. The default 900 frames take at least 1.8 s of real time.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frames(1);
        // Game time runs about eight times faster than real time here: waits the game measures
        // in game time (the board's five seconds for a rank) leave the backend's worker threads
        // ample real time, also on a busy machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

std::string HomeFixture::textOf(const std::string& objectName) {
    // The first entry of this name that has a text wins. The fallback keeps a missing label apart
    // from an empty one.
    for (const auto& e : eng::UiSystem::dump())
        if (e.name == objectName && e.text) return *e.text;
    return "<none>";
}

bool HomeFixture::interactable(const std::string& objectName) {
    // The result is false for a disabled button and for a missing one alike.
    for (const auto& e : eng::UiSystem::dump())
        if (e.name == objectName && e.interactable) return *e.interactable;
    return false;
}

bool HomeFixture::isOpen(const std::string& scene) {
    return eng::SceneManager::findScene(scene) != nullptr;
}

} // namespace test
