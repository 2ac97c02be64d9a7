// UI pieces the home, result, board and account screens share, built on the house kit
// (eng::UiKit): icon buttons, counters with an icon, modal panels, backdrops and pop-in looks.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/UiKit.h"

#include <functional>
#include <string>

namespace eng {
class Button;
class GameObject;
class Image;
class InputField;
class Label;
class RectTransform;
class Scene;
} // namespace eng

namespace content::ui {

/// A full-screen picture behind everything of `parent` (stretched, takes no presses).
eng::Image* backdrop(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                     eng::SpriteRef picture);

/// A square button with an icon and a short caption under it, named after its handler.
eng::Button* iconButton(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                        eng::SpriteRef icon, const std::string& caption, eng::Vec2 anchor,
                        eng::Vec2 position, float size = 150,
                        eng::ButtonStyle style = eng::ButtonStyle::Plain);

/// A dark rounded pill with an icon at its left and a big number label (named `labelName`).
eng::Label* counterPill(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                        const std::string& labelName, eng::SpriteRef icon, eng::Vec2 anchor,
                        eng::Vec2 position, eng::Vec2 size);

/// A modal layer over the screen: a dim backdrop that takes every press and a cream panel of
/// `size` in the middle. Returns the panel; the layer (the panel's parent) is named `name`.
eng::Image* modal(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                  eng::Vec2 size);

/// A title ribbon: a coloured band with a big label, centred at the top of `parent`.
eng::Label* ribbon(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                   const std::string& text, eng::Vec2 position, eng::Vec2 size,
                   eng::Color color = eng::palette::SecondaryShade);

/// A field for a name the service stores: the one length limit with its counter, and messages
/// for typing past it and for characters the game's font cannot show.
void limitName(eng::InputField& field);

/// Makes `obj` pop in each time it is shown (a quick grow with a little overshoot).
void popIn(eng::GameObject& obj, float seconds = 0.28f);

/// Calls `handler` when the button is pressed, as long as `owner` lives.
template <class T> void bind(eng::Button& button, T* owner, void (T::*handler)());

} // namespace content::ui

#include "engine/ui/Button.h"

namespace content::ui {

template <class T> void bind(eng::Button& button, T* owner, void (T::*handler)()) {
    eng::Ref<T> ref(owner);
    button.addListener([ref, handler] {
        if (T* o = ref.get()) (o->*handler)();
    });
}

} // namespace content::ui
