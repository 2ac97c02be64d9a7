/*
 * Builds styled UI objects in a scene and hands back the component a screen works with. Apart from
 * canvas(), the builders go through element(), which creates the object and places its
 * RectTransform, and then add and style further components. Nothing is remembered between calls,
 * and no handlers are attached: the caller does that on the returned component.
 */
#include "engine/ui/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

#include <algorithm>

namespace eng {

namespace {

// What a button style decides: the two ends of the face's gradient and the outline of its caption.
struct Look {
    Color top, bottom, outline;
};

// The switch has no default label, so compilers that warn about unhandled enumerators point here
// when a style is added.
Look lookOf(ButtonStyle s) {
    switch (s) {
    case ButtonStyle::Primary:
        return {palette::Primary, palette::PrimaryShade, palette::ButtonOutline};
    case ButtonStyle::Secondary:
        return {palette::Secondary, palette::SecondaryShade, Color::hex(0x123A6B)};
    case ButtonStyle::Danger:
        return {palette::Danger, palette::DangerShade, Color::hex(0x5E1420)};
    case ButtonStyle::Good:
        return {palette::Good, palette::GoodShade, Color::hex(0x1D4D1F)};
    case ButtonStyle::Plain:
        return {palette::Panel, palette::PanelShade, palette::Ink};
    }
    // Reached only by a value outside the enumerators, which gets the Primary look.
    return {palette::Primary, palette::PrimaryShade, palette::ButtonOutline};
}

} // namespace

Canvas* UiKit::canvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject* o = scene.createObject(name);
    // The UI layout gives a canvas object the full canvas rectangle whatever its anchors say; this
    // keeps the RectTransform in line with that.
    o->addComponent<RectTransform>()->stretch();
    auto* c = o->addComponent<Canvas>();
    c->sortOrder = sortOrder;
    return c;
}

RectTransform* UiKit::element(Scene& scene, GameObject* parent, const std::string& name,
                              Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = scene.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->place(anchor, position, size);
    return rt;
}

Image* UiKit::panel(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor,
                    Vec2 position, Vec2 size, float radius) {
    RectTransform* rt = element(scene, parent, name, anchor, position, size);
    auto* img = rt->gameObject().addComponent<Image>();
    img->color = palette::Panel;
    img->gradientBottom = palette::PanelShade;
    img->cornerRadius = radius;
    img->borderWidth = 5;
    img->borderColor = Color{1, 1, 1, 0.85f};
    img->shadowSize = 28;
    img->shadowOffset = {0, 12};
    return img;
}

Label* UiKit::label(Scene& scene, GameObject* parent, const std::string& name,
                    const std::string& text, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
                    bool onPanel) {
    RectTransform* rt = element(scene, parent, name, anchor, position, size);
    auto* l = rt->gameObject().addComponent<Label>(text);
    l->fontSize = fontSize;
    l->bold = true;
    if (onPanel) {
        l->color = palette::Ink;
        l->outlineWidth = 0;
    } else {
        // The outline is 9% of the font size but at least 2 pixels: size 40 gives 3.6, size 20
        // would give 1.8 and gets 2.
        l->outlineWidth = std::max(2.0f, fontSize * 0.09f);
    }
    return l;
}

Button* UiKit::button(Scene& scene, GameObject* parent, const std::string& name,
                      const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size,
                      ButtonStyle style) {
    // Raised before anything is derived from it, so radius and font size fit the final button: 300
    // x 80 becomes 300 x 120, and the caption starts from 120 * 0.36 = 43.2 before its clamp.
    size = {std::max(size.x, kMinTouch), std::max(size.y, kMinTouch)};
    RectTransform* rt = element(scene, parent, name, anchor, position, size);
    GameObject& o = rt->gameObject();
    Look look = lookOf(style);
    auto* img = o.addComponent<Image>();
    img->color = look.top;
    img->gradientBottom = look.bottom;
    // Half the height would make a full pill. As heights are at least 120 here, that half is 60 or
    // more and 44 wins; the first term starts to matter if kMinTouch drops below 88.
    img->cornerRadius = std::min(size.y * 0.5f, 44.0f);
    img->borderWidth = 5;
    img->borderColor = Color{1, 1, 1, 0.55f};
    img->shadowSize = 18;
    img->shadowOffset = {0, 10};
    auto* b = o.addComponent<Button>();
    if (!caption.empty()) {
        // The caption has a name of its own, so a lookup by the button's name does not land on the
        // text.
        RectTransform* crt = element(scene, &o, name + "Caption", {0.5f, 0.5f}, {0, -2}, size);
        crt->stretch(12, 6, 12, 10);
        auto* l = crt->gameObject().addComponent<Label>(caption);
        l->fontSize = std::clamp(size.y * 0.36f, TextSize::Small, TextSize::Title);
        l->bold = true;
        l->shrinkToFit = true;
        if (style == ButtonStyle::Plain) {
            l->color = palette::Ink;
            l->outlineWidth = 0;
        } else {
            l->outlineColor = look.outline;
            l->outlineWidth = std::max(3.0f, l->fontSize * 0.1f);
        }
    }
    return b;
}

Slider* UiKit::bar(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor,
                   Vec2 position, Vec2 size, Color fill, Color fillShade) {
    RectTransform* rt = element(scene, parent, name, anchor, position, size);
    GameObject& o = rt->gameObject();
    auto* trough = o.addComponent<Image>();
    trough->color = palette::Dim;
    trough->cornerRadius = size.y * 0.5f;
    trough->borderWidth = 4;
    trough->borderColor = Color{1, 1, 1, 0.8f};
    // A display bar lets presses through to what lies under it. Turning on the slider's
    // interactable flag is enough to make it take them, since hit-testing asks the slider as well
    // as the image.
    trough->raycastTarget = false;
    // The fill sits inside the border so the rim stays visible at every value.
    RectTransform* area = element(scene, &o, name + "FillArea", {0, 0}, {0, 0}, size);
    area->stretch(7, 7, 7, 7);
    RectTransform* frt = element(scene, &area->gameObject(), name + "Fill", {0, 0}, {0, 0}, size);
    frt->stretch();
    auto* f = frt->gameObject().addComponent<Image>();
    f->color = fill;
    f->gradientBottom = fillShade;
    // 14 is the two insets of 7 around the fill area. A bar 60 high has a trough radius of 30 and
    // a fill radius of 23, so the two curves share their centres.
    f->cornerRadius = (size.y - 14) * 0.5f;
    f->raycastTarget = false;
    auto* s = o.addComponent<Slider>();
    // Must be set before setValue(): that call refreshes the fill's anchors even though 0 is
    // already the value, and so collapses the stretched fill to an empty bar.
    s->fillRect = frt;
    s->setValue(0);
    return s;
}

InputField* UiKit::inputField(Scene& scene, GameObject* parent, const std::string& name,
                              const std::string& placeholder, Vec2 anchor, Vec2 position, Vec2 size,
                              bool password) {
    // The same minimum as for buttons, since a field is focused by pressing it.
    size = {std::max(size.x, kMinTouch), std::max(size.y, kMinTouch)};
    RectTransform* rt = element(scene, parent, name, anchor, position, size);
    GameObject& o = rt->gameObject();
    auto* img = o.addComponent<Image>();
    img->color = Color{1, 1, 1, 1};
    img->gradientBottom = Color::hex(0xF1EEF8);
    img->cornerRadius = 28;
    img->borderWidth = 4;
    img->borderColor = Color::hex(0xC9C2DC);
    auto* f = o.addComponent<InputField>();
    f->placeholder = placeholder;
    f->password = password;
    f->fontSize = TextSize::Body;
    return f;
}

ScrollView* UiKit::scrollView(Scene& scene, GameObject* parent, const std::string& name,
                              Vec2 anchor, Vec2 position, Vec2 size, Vec2 contentSize,
                              bool horizontal) {
    RectTransform* rt = element(scene, parent, name, anchor, position, size);
    GameObject& o = rt->gameObject();
    // A transparent image catches presses over empty parts of the list.
    auto* catcher = o.addComponent<Image>();
    catcher->color = Color{1, 1, 1, 0};
    // The nesting matters: the mask clips the children of its object, so the content must hang
    // below the viewport. The ScrollView sits on the outer object, where a press on an item finds
    // it by walking up the parents.
    RectTransform* vp = element(scene, &o, name + "Viewport", {0, 0}, {0, 0}, size);
    vp->stretch();
    vp->gameObject().addComponent<Mask>();
    RectTransform* content =
        element(scene, &vp->gameObject(), name + "Content", {0, 0}, {0, 0}, contentSize);
    auto* sv = o.addComponent<ScrollView>();
    sv->content = content;
    sv->viewport = vp;
    sv->horizontal = horizontal;
    // Exactly one axis scrolls; a caller that wants both sets the other flag on the result.
    sv->vertical = !horizontal;
    return sv;
}

} // namespace eng
