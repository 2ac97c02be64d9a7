/*
 * Builds ready-made UI pieces by layering small elements from eng::UiKit, and sets up name fields
 * and a pop-in tween. Each builder creates its objects under the given parent and returns the part
 * a screen goes on to use, such as a counter's label or a modal's inner panel. Anchors are
 * fractions of the parent, with y 0 at the top and offsets growing downwards. No state is kept
 * here between calls.
 */
#include "content/ui/HomeWidgets.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "game/online/NameLimits.h"
#include "game/state/GameText.h"

#include <algorithm>

namespace content::ui {

eng::Image* backdrop(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                     eng::SpriteRef picture) {
    eng::RectTransform* rt = eng::UiKit::element(scene, parent, name, {0, 0}, {0, 0}, {0, 0});
    rt->stretch();
    auto* img = rt->gameObject().addComponent<eng::Image>(std::move(picture));
    // The picture fills the rectangle even when the two differ in shape, at the price of some
    // stretching.
    img->preserveAspect = false;
    img->raycastTarget = false;
    return img;
}

eng::Button* iconButton(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                        eng::SpriteRef icon, const std::string& caption, eng::Vec2 anchor,
                        eng::Vec2 position, float size, eng::ButtonStyle style) {
    // The button's own text stays empty because the caption is a separate label with its own place
    // and size.
    eng::Button* b =
        eng::UiKit::button(scene, parent, name, "", anchor, position, {size, size}, style);
    eng::GameObject& o = b->gameObject();
    // A caption makes the icon smaller and moves it up. At size 150 the icon then runs from 15 to
    // 93 and the caption from 98 to 140; without a caption the icon is 93 wide and starts at 28.5,
    // which centres it.
    const float iconSize = caption.empty() ? size * 0.62f : size * 0.52f;
    eng::RectTransform* irt = eng::UiKit::element(scene, &o, name + "Icon", {0.5f, 0},
                                                  {0, caption.empty() ? size * 0.19f : size * 0.1f},
                                                  {iconSize, iconSize});
    irt->gameObject().addComponent<eng::Image>(std::move(icon))->raycastTarget = false;
    if (!caption.empty()) {
        eng::Label* l = eng::UiKit::label(scene, &o, name + "Caption", caption, {0.5f, 1}, {0, -10},
                                          {size - 12, size * 0.28f}, eng::TextSize::Small,
                                          style == eng::ButtonStyle::Plain);
        l->shrinkToFit = true;
    }
    return b;
}

eng::Label* counterPill(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                        const std::string& labelName, eng::SpriteRef icon, eng::Vec2 anchor,
                        eng::Vec2 position, eng::Vec2 size) {
    eng::Image* pill =
        eng::UiKit::panel(scene, parent, name, anchor, position, size, size.y * 0.5f);
    pill->color = eng::Color::hex(0x2B2545, 0.78f);
    pill->gradientBottom = eng::Color::hex(0x14102A, 0.85f);
    pill->borderColor = eng::Color{1, 1, 1, 0.75f};
    pill->borderWidth = 4;
    pill->shadowSize = 14;
    eng::GameObject* p = &pill->gameObject();
    // The icon is a little taller than the pill and hangs out on the left by a quarter of its
    // width. For a 300 x 80 pill it is 84 wide and spans -21 to 63; the label is 201 wide and ends
    // 28 from the right, which leaves 8 between them.
    const float iconSize = size.y * 1.05f;
    eng::RectTransform* irt = eng::UiKit::element(scene, p, name + "Icon", {0, 0.5f},
                                                  {-iconSize * 0.25f, 0}, {iconSize, iconSize});
    irt->gameObject().addComponent<eng::Image>(std::move(icon))->raycastTarget = false;
    eng::Label* l = eng::UiKit::label(scene, p, labelName, "", {1, 0.5f}, {-28, 0},
                                      {size.x - iconSize * 0.75f - 36, size.y},
                                      std::min(eng::TextSize::Title, size.y * 0.62f));
    l->align = eng::TextAlign::Right;
    l->shrinkToFit = true;
    return l;
}

eng::Image* modal(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                  eng::Vec2 size) {
    eng::RectTransform* layer = eng::UiKit::element(scene, parent, name, {0, 0}, {0, 0}, {0, 0});
    layer->stretch();
    eng::RectTransform* dim =
        eng::UiKit::element(scene, &layer->gameObject(), name + "Dim", {0, 0}, {0, 0}, {0, 0});
    dim->stretch();
    // Unlike the other pictures here, this one keeps its raycast setting, which is how the layer
    // holds back presses.
    dim->gameObject().addComponent<eng::Image>()->color = eng::palette::Dim;
    eng::Image* panel = eng::UiKit::panel(scene, &layer->gameObject(), name + "Panel", {0.5f, 0.5f},
                                          {0, 0}, size, 44);
    // Only the panel grows; the dim layer is its sibling and keeps covering the full screen
    // meanwhile.
    popIn(panel->gameObject());
    return panel;
}

eng::Label* ribbon(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                   const std::string& text, eng::Vec2 position, eng::Vec2 size, eng::Color color) {
    eng::Image* band = eng::UiKit::panel(scene, parent, name, {0.5f, 0}, position, size, 24);
    band->color = color.mix(eng::Color{1, 1, 1, 1}, 0.25f);
    band->gradientBottom = color;
    band->borderColor = eng::Color{1, 1, 1, 0.9f};
    band->shadowSize = 16;
    eng::Label* l =
        eng::UiKit::label(scene, &band->gameObject(), name + "Text", text, {0.5f, 0.5f}, {0, -2},
                          {size.x - 40, size.y - 8}, std::min(eng::TextSize::Title, size.y * 0.6f));
    l->shrinkToFit = true;
    return l;
}

void limitName(eng::InputField& field) {
    // The field's limit and the number in its notice come from the same constant, so they cannot
    // drift apart.
    field.maxLength = kPlayerNameMaxLength;
    field.showCounter = true;
    field.limitNotice =
        gametext::fill(gametext::tr("名前は{0}文字までです"), std::to_string(kPlayerNameMaxLength));
    field.refusedNotice = gametext::tr("この文字は使えません");
}

void popIn(eng::GameObject& obj, float seconds) {
    // Adds a new tween on each call, so call it once per object. Unscaled time lets it play while
    // game time is stopped.
    auto* t = obj.addComponent<eng::UiTween>();
    t->unscaledTime = true;
    t->keys = {{0, {0.7f, 0.7f}, 0.0f}, {seconds, {1, 1}, 1.0f, {}, eng::Ease::OutBack}};
}

} // namespace content::ui
