// Whole frames rendered offscreen: the world through its camera, the HUD on top, Japanese text.
// Set PARTYLINE_SCREENSHOT_DIR to keep the PNGs for a look.
#include "engine/core/Log.h"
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

// Pixels in a box of `shot` that are dark ink (text on a panel) or white (text over the world).
int countWhere(const eng::Bitmap& shot, eng::Rect box, bool (*pred)(eng::Color)) {
    int n = 0;
    for (int y = int(box.y); y < int(box.y + box.h); ++y)
        for (int x = int(box.x); x < int(box.x + box.w); ++x)
            n += pred(shot.at(x, y));
    return n;
}
bool ink(eng::Color c) {
    return c.r < 0.3f && c.g < 0.3f && c.b < 0.4f;
}
bool white(eng::Color c) {
    return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
}

TEST_F(RenderScreenshot, HudOverTheWorld) {
    openScene("Demo", [](eng::Scene& s) {
        demo::buildWorld(s);
        demo::buildHud(s);
    });
    frames(1);
    eng::Bitmap shot = eng::RenderSystem::capture(1920, 1080);
    ASSERT_EQ(shot.width, 1920);
    ASSERT_EQ(shot.height, 1080);
    // The sky's gradient between the HUD pieces: light blue, lighter further down.
    eng::Color high = shot.at(960, 300), low = shot.at(960, 480);
    EXPECT_GT(high.b, high.r + 0.2f);
    EXPECT_GT(low.r, high.r);
    // The quest box's Japanese line is drawn in ink on the cream panel...
    EXPECT_GT(countWhere(shot, {620, 50, 600, 60}, ink), 1500);
    // ...and the mileage counter in white over the sky, with its dark outline around it.
    EXPECT_GT(countWhere(shot, {40, 110, 300, 70}, white), 800);
    EXPECT_GT(countWhere(shot, {40, 110, 300, 70}, ink), 800);
    // The jump button's blue in the lower left corner, the attack button's red in the right.
    eng::Color jump = shot.at(60, 880), attack = shot.at(1860, 880);
    EXPECT_GT(jump.b, jump.r + 0.3f);
    EXPECT_GT(attack.r, attack.b + 0.3f);

    std::string path = shotPath("hud.png");
    ASSERT_TRUE(eng::RenderSystem::saveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 50000u);
}

TEST_F(RenderScreenshot, SavingFailsCleanlyWhereNoFileCanBeWritten) {
    openScene("Demo", [](eng::Scene& s) { demo::buildHud(s); });
    eng::Log::clearCapture();
    EXPECT_FALSE(eng::RenderSystem::saveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(eng::Log::containsFragment("screenshot: cannot write '/nonexistent-dir/shot.png'"));
    EXPECT_FALSE(eng::RenderSystem::saveScreenshot(shotPath("zero.png"), 0, 100));
}

TEST_F(RenderScreenshot, MenuPanel) {
    openScene("Demo", [](eng::Scene& s) {
        demo::buildWorld(s);
        demo::buildMenu(s);
    });
    frames(1);
    eng::Bitmap shot = eng::RenderSystem::capture(1920, 1080);
    ASSERT_EQ(shot.width, 1920);
    // The title in ink on the board, the world dimmed around it.
    EXPECT_GT(countWhere(shot, {560, 120, 800, 100}, ink), 3000);
    eng::Color dimmed = shot.at(100, 100);
    EXPECT_LT(dimmed.b, 0.75f);
    ASSERT_TRUE(shot.savePng(shotPath("menu.png")));
}

} // namespace
