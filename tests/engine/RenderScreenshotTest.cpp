// Whole frames rendered offscreen: the world through its camera, the HUD on top, Japanese text.
// Set PARTYLINE_SCREENSHOT_DIR to keep the PNGs for a look.
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "support/EngineFixture.h"
#include "support/RenderDemo.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("PARTYLINE_SCREENSHOT_DIR");
    std::filesystem::path base = dir && *dir ? dir : ::testing::TempDir();
    return (base / name).string();
}

class RenderScreenshot : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        demo::defineLayers();
    }
    void TearDown() override {
        eng::SortingLayers::reset();
        EngineFixture::TearDown();
    }
};

TEST_F(RenderScreenshot, HudOverTheWorld) {
    openScene("Demo", [](eng::Scene& s) {
        demo::buildWorld(s);
        demo::buildHud(s);
    });
    frames(1);
    eng::Bitmap shot = eng::RenderSystem::capture(1920, 1080);
    ASSERT_EQ(shot.width, 1920);
    ASSERT_TRUE(shot.savePng(shotPath("hud.png")));
}

TEST_F(RenderScreenshot, MenuPanel) {
    openScene("Demo", [](eng::Scene& s) {
        demo::buildWorld(s);
        demo::buildMenu(s);
    });
    frames(1);
    eng::Bitmap shot = eng::RenderSystem::capture(1920, 1080);
    ASSERT_EQ(shot.width, 1920);
    ASSERT_TRUE(shot.savePng(shotPath("menu.png")));
}

} // namespace
