#include "engine/platform/Input.h"

#include <array>

namespace eng {
namespace {
struct InputState {
    std::array<bool, size_t(Key::Count)> down{}, held{};
    std::vector<PointerEvent> pointer;
    Vec2 pointerPos{};
    bool pointerHeld = false;
    std::string text;
    bool backspace = false;
};
InputState& in() {
    static InputState s;
    return s;
}
} // namespace

bool Input::keyDown(Key key) {
    return in().down[size_t(key)];
}
bool Input::keyHeld(Key key) {
    return in().held[size_t(key)];
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return in().pointer;
}
Vec2 Input::pointerPosition() {
    return in().pointerPos;
}
bool Input::pointerHeld() {
    return in().pointerHeld;
}
const std::string& Input::textTyped() {
    return in().text;
}
bool Input::backspacePressed() {
    return in().backspace;
}

void Input::beginFrame() {
    auto& s = in();
    s.down.fill(false);
    s.pointer.clear();
    s.text.clear();
    s.backspace = false;
}

void Input::pressKey(Key key) {
    auto& s = in();
    if (!s.held[size_t(key)]) s.down[size_t(key)] = true;
    s.held[size_t(key)] = true;
    if (key == Key::Backspace) s.backspace = true;
}

void Input::releaseKey(Key key) {
    in().held[size_t(key)] = false;
}

void Input::pointer(PointerEvent e) {
    auto& s = in();
    s.pointer.push_back(e);
    s.pointerPos = e.position;
    if (e.kind == PointerEvent::Kind::Down) s.pointerHeld = true;
    if (e.kind == PointerEvent::Kind::Up) s.pointerHeld = false;
}

void Input::typeText(const std::string& utf8) {
    in().text += utf8;
}

void Input::reset() {
    in() = InputState{};
}

const char* Input::keyName(Key key) {
    switch (key) {
    case Key::N:
        return "N";
    case Key::M:
        return "M";
    case Key::Space:
        return "SPACE";
    case Key::Escape:
        return "ESCAPE";
    case Key::Enter:
        return "ENTER";
    case Key::Backspace:
        return "BACKSPACE";
    case Key::Left:
        return "LEFT";
    case Key::Right:
        return "RIGHT";
    case Key::Up:
        return "UP";
    case Key::Down:
        return "DOWN";
    case Key::F12:
        return "F12";
    case Key::Count:
        break;
    }
    return "?";
}

} // namespace eng
