// The house look, ready made: functions that build the game's standard UI pieces (canvas,
// panel, button, label, bar, input field, scrolling list) as objects with the right components,
// so every screen shares one polished style: rounded panels with soft shadows, warm gradients,
// white text with a dark outline, touch targets at least kMinTouch pixels.
//
// Each function creates a named child of `parent` (or a scene root when parent is null), places
// it with a RectTransform (anchor and pivot at `anchor`, see RectTransform::place) and returns
// its main component; the object is component->gameObject().
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

#include <string>

namespace eng {

namespace palette {
constexpr Color Panel = Color::hex(0xFFF7E8);
constexpr Color PanelShade = Color::hex(0xF4DFBE);
constexpr Color Ink = Color::hex(0x2B2545); // text on light panels
constexpr Color InkSoft = Color::hex(0x6B6483);
constexpr Color Primary = Color::hex(0xFFC23D); // main actions
constexpr Color PrimaryShade = Color::hex(0xF28A1A);
constexpr Color Secondary = Color::hex(0x57C7FF);
constexpr Color SecondaryShade = Color::hex(0x2D86E0);
constexpr Color Danger = Color::hex(0xFF7A7A);
constexpr Color DangerShade = Color::hex(0xE0434F);
constexpr Color Good = Color::hex(0x8BE36A);
constexpr Color GoodShade = Color::hex(0x3FB34F);
constexpr Color Dim = Color::hex(0x14102A, 0.55f); // bar troughs, overlays
constexpr Color ButtonOutline = Color::hex(0x4A2A10);
} // namespace palette

enum class ButtonStyle { Primary, Secondary, Danger, Good, Plain };

class UiKit {
public:
    /// Smallest width and height of anything pressable, canvas pixels.
    static constexpr float kMinTouch = 120;

    /// A root object with a Canvas (and a full-canvas RectTransform).
    static Canvas* canvas(Scene& scene, const std::string& name, int sortOrder = 0);
    /// An empty element: an object with a RectTransform.
    static RectTransform* element(Scene& scene, GameObject* parent, const std::string& name,
                                  Vec2 anchor, Vec2 position, Vec2 size);
    /// A rounded cream panel with a soft shadow.
    static Image* panel(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor,
                        Vec2 position, Vec2 size, float radius = 36);
    /// A text label in the house style (white, dark outline); pass `onPanel` for dark text
    /// without an outline.
    static Label* label(Scene& scene, GameObject* parent, const std::string& name,
                        const std::string& text, Vec2 anchor, Vec2 position, Vec2 size,
                        float fontSize = TextSize::Body, bool onPanel = false);
    /// A button with a caption (empty: none). Smaller sizes are raised to kMinTouch.
    static Button* button(Scene& scene, GameObject* parent, const std::string& name,
                          const std::string& caption, Vec2 anchor, Vec2 position, Vec2 size,
                          ButtonStyle style = ButtonStyle::Primary);
    /// A display bar: a dark rounded trough with a coloured fill (the slider's fillRect).
    static Slider* bar(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor,
                       Vec2 position, Vec2 size, Color fill = palette::Good,
                       Color fillShade = palette::GoodShade);
    /// A text entry on a white rounded field.
    static InputField* inputField(Scene& scene, GameObject* parent, const std::string& name,
                                  const std::string& placeholder, Vec2 anchor, Vec2 position,
                                  Vec2 size, bool password = false);
    /// A scrolling area: the scroll view, a masked viewport filling it ("<name>Viewport") and
    /// a content element ("<name>Content") of `contentSize` anchored at the viewport's
    /// top-left.
    static ScrollView* scrollView(Scene& scene, GameObject* parent, const std::string& name,
                                  Vec2 anchor, Vec2 position, Vec2 size, Vec2 contentSize,
                                  bool horizontal = true);
};

} // namespace eng
