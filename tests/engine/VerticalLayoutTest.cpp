// The vertical list layout: rows stacked from the top with spacing and padding, inactive and
// destroyed rows taking no room, the content sized to hold them.
#include "engine/ui/VerticalLayout.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"
#include "support/EngineFixture.h"

namespace {

// Builds a list of four rows of different heights, lets the layout place them during a frame, then
// removes two rows and arranges again by a direct call. The expected numbers all follow from the
// padding, the spacing and the row heights.
class VerticalLayoutTest : public test::EngineFixture {};

TEST_F(VerticalLayoutTest, RowsStackFromTheTopAndTheContentHoldsThem) {
    eng::RectTransform* content = nullptr;
    std::vector<eng::RectTransform*> rows;
    eng::Scene& s = openScene("List", [&](eng::Scene& scene) {
        auto* canvas = eng::UiKit::canvas(scene, "Canvas");
        content =
            eng::UiKit::element(scene, &canvas->gameObject(), "Content", {0, 0}, {0, 0}, {500, 10});
        auto* layout = content->gameObject().addComponent<eng::VerticalLayout>();
        layout->spacing = 5;
        layout->paddingTop = 10;
        layout->paddingBottom = 20;
        // Each row starts with a centred anchor, an offset of 77 and a width of 120, so the checks
        // pass only if the layout replaces all of these.
        for (float h : {40.0f, 60.0f, 30.0f, 50.0f})
            rows.push_back(eng::UiKit::element(scene, &content->gameObject(),
                                               "Row" + std::to_string(rows.size()), {0.5f, 0.5f},
                                               {77, 77}, {120, h}));
    });
    (void)s;
    frames(1);
    EXPECT_EQ(rows[0]->anchoredPosition.y, 10);
    // Each top is the previous top plus that row's height and the spacing: 10 + 40 + 5 = 55, then
    // 120, then 155. The content ends at 155 + 50 + 20 = 225.
    EXPECT_EQ(rows[1]->anchoredPosition.y, 55);
    EXPECT_EQ(rows[2]->anchoredPosition.y, 120);
    EXPECT_EQ(rows[3]->anchoredPosition.y, 155);
    EXPECT_EQ(content->sizeDelta.y, 225);
    EXPECT_EQ(rows[0]->rect().w, 500) << "rows take the list's width";
    EXPECT_EQ(rows[0]->canvasBounds().y, 10);

    rows[1]->gameObject().setActive(false);
    eng::GameObject::destroy(&rows[2]->gameObject());
    // Called directly, with no frame in between, so both kinds of removed row must already be
    // skipped. The last row moves up to 55, and the height becomes 55 + 50 + 20 = 125.
    content->gameObject().getComponent<eng::VerticalLayout>()->arrange();
    EXPECT_EQ(rows[3]->anchoredPosition.y, 55) << "gone rows take no room at once";
    EXPECT_EQ(content->sizeDelta.y, 125);
}

} // namespace
