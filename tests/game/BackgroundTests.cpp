// The scrolling background: the first layout, recycling by layer, the nearest layer following
// the leader's height, and the modes and party states in which nothing moves.
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"
#include "game/world/BackgroundController.h"
#include "support/WorldFixture.h"

namespace {

using G = GlobalController;

// Four layers at heights 10, 20, 30, 40 and depths 4, 3, 2, 1 with 2, 2, 3 and 3 sheets, each
// sheet first left somewhere the layout must move it from.
const eng::Template* backgroundTemplate() {
    static const eng::Template t{
        "TestBackground", [](eng::GameObject& root) {
            auto* bc = root.addComponent<BackgroundController>();
            const int sheets[4] = {2, 2, 3, 3};
            for (int i = 0; i < 4; ++i) {
                eng::GameObject* layer =
                    root.scene()->createObject("Layer" + std::to_string(i), &root);
                layer->transform().setLocalPosition({0, 10.0f * float(i + 1), 4.0f - float(i)});
                for (int s = 0; s < sheets[i]; ++s) {
                    eng::GameObject* sheet = root.scene()->createObject(
                        "Sheet" + std::to_string(i) + "_" + std::to_string(s), layer);
                    sheet->transform().setLocalPosition({-77, 5, 9});
                }
                bc->backgroundobj[size_t(i)] = layer;
            }
        }};
    return &t;
}

class Background : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        G::nowgamemode = G::MODE_GAME_PLAYING;
        openWorld({0, 0, 0});
        // The first test checks positions without running a frame, so the layout has to be
        // complete when the instantiation returns.
        bc = eng::instantiateIn(*scene, backgroundTemplate())->getComponent<BackgroundController>();
    }
    // The index is the order of children under the layer, not the order along x: sheet(0, 0) is
    // still the same object after it has jumped past sheet(0, 1).
    eng::Transform& sheet(int layer, int index) {
        return bc->backgroundobj[size_t(layer)]->children()[size_t(index)]->transform();
    }
    BackgroundController* bc = nullptr;
};

TEST_F(Background, SheetsStartSideBySideFromTheOriginAtTheirLayersHeightAndDepth) {
    const float spacing[4] = {288, 144, 66, 51.2f};
    const int count[4] = {2, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(bc->move_ditance[size_t(i)], spacing[i]);
        EXPECT_EQ(bc->sheets_number[size_t(i)], count[i]);
        for (int s = 0; s < count[i]; ++s) {
            eng::Vec3 p = sheet(i, s).position();
            EXPECT_FLOAT_EQ(p.x, spacing[i] * float(s));
            EXPECT_FLOAT_EQ(p.y, 10.0f * float(i + 1));
            EXPECT_FLOAT_EQ(p.z, 4.0f - float(i));
        }
    }
    EXPECT_EQ(bc->delete_distance, (std::array<float, 4>{300, 150, 100, 100}));
}

TEST_F(Background, AFarSheetJumpsAheadOnceTheLeaderIsMoreThanItsDistancePast) {
    // Exactly 300 units past sheet 0 is not enough for layer 0, because the comparison with its
    // distance of 300 is strict.
    party->moveLeaderTo({300, 7, 0});
    frames(1);
    EXPECT_FLOAT_EQ(sheet(0, 0).position().x, 0.0f);
    party->moveLeaderTo({300.5f, 7, 0});
    frames(1);
    // A jump is the spacing times the number of sheets, here 288 * 2 = 576, which puts the sheet
    // one spacing beyond its neighbour at 288.
    EXPECT_FLOAT_EQ(sheet(0, 0).position().x, 576.0f);
    EXPECT_FLOAT_EQ(sheet(0, 1).position().x, 288.0f);
    // Layers 0-2 keep their height; the nearer layers, with shorter distances, recycled earlier.
    EXPECT_FLOAT_EQ(sheet(0, 0).position().y, 10.0f);
    // With the leader at 300 both sheets are more than 150 behind (300 and 156), so each jumped by
    // 144 * 2 in the first frame.
    EXPECT_FLOAT_EQ(sheet(1, 0).position().x, 288.0f);
    EXPECT_FLOAT_EQ(sheet(1, 1).position().x, 432.0f);
    EXPECT_FLOAT_EQ(sheet(1, 0).position().y, 20.0f);
    EXPECT_FLOAT_EQ(sheet(2, 0).position().x, 396.0f); // 0 -> 198 -> 396, one jump a frame
    EXPECT_FLOAT_EQ(sheet(2, 0).position().y, 30.0f);
}

TEST_F(Background, TheNearestLayerTakesTheLeadersHeightWhenASheetJumps) {
    party->moveLeaderTo({100.5f, -6, 0});
    frames(1);
    EXPECT_FLOAT_EQ(sheet(3, 0).position().x, 153.6f);
    // The new height is one below the leader's, -6 - 1, in place of the layer's 40.
    EXPECT_FLOAT_EQ(sheet(3, 0).position().y, -7.0f);
    EXPECT_FLOAT_EQ(sheet(3, 0).position().z, 1.0f);
    EXPECT_FLOAT_EQ(sheet(3, 1).position().y, 40.0f); // not recycled: unchanged
    // Sheet 0 of layer 2 jumped in the same frame, since its distance is also 100, but it keeps
    // its layer's height.
    EXPECT_FLOAT_EQ(sheet(2, 0).position().y, 30.0f);
}

TEST_F(Background, ASheetFarBehindCatchesUpOneJumpPerFrame) {
    party->moveLeaderTo({1000, 0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(sheet(0, 0).position().x, 576.0f);
    frames(1);
    EXPECT_FLOAT_EQ(sheet(0, 0).position().x, 1152.0f);
    frames(1);
    // At 1152 the sheet is ahead of the leader at 1000, so the third frame leaves it alone; sheet
    // 1 needed a single jump, from 288 to 864.
    EXPECT_FLOAT_EQ(sheet(0, 0).position().x, 1152.0f);
    EXPECT_FLOAT_EQ(sheet(0, 1).position().x, 864.0f);
}

TEST_F(Background, NothingMovesOutsideSetUpAndPlayOrWithAnEmptyParty) {
    // At 5000 every sheet is far beyond its distance, so a position that stays put can only be due
    // to the mode or the empty party.
    party->moveLeaderTo({5000, 3, 0});
    for (int mode : {G::MODE_CHARACTER_SELECT, G::MODE_GAME_STAGECLEAR, G::MODE_GAME_GAMEOVER}) {
        G::nowgamemode = mode;
        frames(2);
        EXPECT_FLOAT_EQ(sheet(0, 0).position().x, 0.0f) << mode;
        EXPECT_FLOAT_EQ(sheet(3, 2).position().x, 102.4f) << mode;
    }
    // Sheets do move in this mode, as the end of the test shows, so here the empty party alone
    // holds them back.
    G::nowgamemode = G::MODE_GAME_PREPARE;
    party->empty();
    frames(2);
    EXPECT_FLOAT_EQ(sheet(0, 0).position().x, 0.0f);
    // The slot and the count are both restored by hand; one frame then gives one jump of 576,
    // however far behind the sheet is.
    party->controller().partymember[0] = &party->leader();
    party->controller().nowplayercnt = 1;
    frames(1);
    EXPECT_FLOAT_EQ(sheet(0, 0).position().x, 576.0f);
}

} // namespace
