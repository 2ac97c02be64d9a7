// Which canvas lies on top when their sort orders tie: the one of the scene loaded later, and
// within a scene the later one in the tree (a canvas nested in another starts a layer above it);
// a destroyed canvas is gone at once.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/UiTestScene.h"

#include <string>
#include <vector>

namespace {

using eng::UiKit;

class UiCanvasOrder : public test::EngineFixture {
protected:
    void TearDown() override {
        eng::UiSystem::reset();
        EngineFixture::TearDown();
    }
    /// A full-canvas button named after its canvas, logging its presses.
    eng::GameObject* canvasWithButton(eng::Scene& s, const std::string& name, int sortOrder,
                                      eng::GameObject* parent = nullptr) {
        eng::Canvas* c = UiKit::canvas(s, name, sortOrder);
        if (parent) c->gameObject().transform().setParent(&parent->transform(), false);
        auto* b =
            UiKit::button(s, &c->gameObject(), name + "Button", "", {0, 0}, {0, 0}, {1920, 1080});
        b->addListener([this, name] { log.push_back(name); });
        return &c->gameObject();
    }
    std::string topmost() {
        log.clear();
        test::click({960, 540});
        return log.empty() ? "" : log.back();
    }
    std::vector<std::string> log;
};

TEST_F(UiCanvasOrder, TiesGoToTheLaterSceneThenTheLaterPlaceInTheTree) {
    eng::GameObject* first = nullptr;
    eng::GameObject* nested = nullptr;
    eng::Scene& a = openScene("A", [&](eng::Scene& s) {
        first = canvasWithButton(s, "First", 0);
        canvasWithButton(s, "Second", 0);
        nested = canvasWithButton(s, "Nested", 0, first);
    });
    (void)a;
    frames(1);
    EXPECT_EQ(topmost(), "Second") << "a later root beats an earlier root's nested canvas";

    eng::SceneManager::registerScene("B", [&](eng::Scene& s) { canvasWithButton(s, "Over", 0); });
    eng::SceneManager::loadAdditive("B");
    frames(1);
    EXPECT_EQ(topmost(), "Over") << "the scene loaded later draws on top";

    eng::GameObject::destroy(eng::GameObject::find("Over"));
    EXPECT_EQ(topmost(), "Second") << "gone at once, before the end of the frame";

    eng::GameObject::destroy(eng::GameObject::find("Second"));
    EXPECT_EQ(topmost(), "Nested") << "a nested canvas lies above its parent";
    first->getComponent<eng::Canvas>()->sortOrder = 1;
    EXPECT_EQ(topmost(), "First") << "sort order first";
    (void)nested;
}

} // namespace
