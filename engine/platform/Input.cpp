/*
 * Holds one process-wide input state that is filled during a frame and then queried. Part of it
 * lasts a single frame (fresh presses, pointer and wheel events, typed text) and is emptied by
 * beginFrame(); the rest (held flags, pad count, last device, pointer position) carries over until
 * another event or reset() changes it. Each frame therefore starts with beginFrame(), then come
 * the events, then the reads. Script names come from tables indexed by enum value.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>

namespace eng {
namespace {
struct InputState {
    std::array<bool, size_t(Key::Count)> down{}, held{};
    std::vector<Key> pressed;
    std::array<bool, size_t(PadButton::Count)> padDown{}, padHeld{};
    std::vector<PadButton> padPressed;
    int pads = 0;
    InputDevice device = InputDevice::Pointer;
    std::vector<PointerEvent> pointer;
    std::vector<WheelEvent> wheel;
    Vec2 pointerPos{};
    bool pointerHeld = false;
    std::string text;
    bool backspace = false;
};
// Script names, in the order of Key.
constexpr std::array<const char*, size_t(Key::Count)> kKeyNames = {
    // clang-format off
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "SPACE", "ENTER", "ESCAPE", "BACKSPACE", "TAB",
    "LEFT", "RIGHT", "UP", "DOWN", "HOME", "END", "PAGE_UP", "PAGE_DOWN", "INSERT", "DELETE",
    "LEFT_SHIFT", "RIGHT_SHIFT", "LEFT_CTRL", "RIGHT_CTRL", "LEFT_ALT", "RIGHT_ALT", "LEFT_GUI",
    "RIGHT_GUI", "CAPS_LOCK",
    "MINUS", "EQUALS", "LEFT_BRACKET", "RIGHT_BRACKET", "BACKSLASH", "SEMICOLON", "APOSTROPHE",
    "GRAVE", "COMMA", "PERIOD", "SLASH",
    "KP_0", "KP_1", "KP_2", "KP_3", "KP_4", "KP_5", "KP_6", "KP_7", "KP_8", "KP_9",
    "KP_PLUS", "KP_MINUS", "KP_MULTIPLY", "KP_DIVIDE", "KP_PERIOD",
    "PRINT_SCREEN", "SCROLL_LOCK", "PAUSE", "MENU",
    // clang-format on
};
// Too few names would leave null pointers at the end of the array, which this catches. It can't
// see a swapped pair, so a new key needs its name at the same position as in Key.
static_assert(kKeyNames.back() != nullptr, "every key has a script name");

constexpr std::array<const char*, size_t(PadButton::Count)> kPadNames = {
    "A",
    "B",
    "X",
    "Y",
    "BACK",
    "GUIDE",
    "START",
    "LEFT_STICK",
    "RIGHT_STICK",
    "LEFT_SHOULDER",
    "RIGHT_SHOULDER",
    "UP",
    "DOWN",
    "LEFT",
    "RIGHT",
};
static_assert(kPadNames.back() != nullptr, "every pad button has a script name");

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
// The reference is to the live list, which the next beginFrame() empties; copy it to keep it
// longer.
const std::vector<Key>& Input::keysPressed() {
    return in().pressed;
}
bool Input::padDown(PadButton b) {
    return in().padDown[size_t(b)];
}
bool Input::padHeld(PadButton b) {
    return in().padHeld[size_t(b)];
}
const std::vector<PadButton>& Input::padPressed() {
    return in().padPressed;
}
int Input::padsConnected() {
    return in().pads;
}
InputDevice Input::lastDevice() {
    return in().device;
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return in().pointer;
}
const std::vector<WheelEvent>& Input::wheelEvents() {
    return in().wheel;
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
    s.pressed.clear();
    s.padDown.fill(false);
    s.padPressed.clear();
    s.pointer.clear();
    s.wheel.clear();
    s.text.clear();
    s.backspace = false;
}

void Input::pressKey(Key key) {
    auto& s = in();
    // A repeat of a held key isn't a new press. The second test covers press, release, press
    // within one frame: held is false again by then, but down is still true, so the key is listed
    // once.
    if (!s.held[size_t(key)] && !s.down[size_t(key)]) {
        s.down[size_t(key)] = true;
        s.pressed.push_back(key);
    }
    s.held[size_t(key)] = true;
    s.device = InputDevice::Keyboard;
    // Outside the test above, so repeats from a held Backspace count too.
    if (key == Key::Backspace) s.backspace = true;
}

void Input::pressPad(PadButton b) {
    auto& s = in();
    if (!s.padHeld[size_t(b)] && !s.padDown[size_t(b)]) {
        s.padDown[size_t(b)] = true;
        s.padPressed.push_back(b);
    }
    s.padHeld[size_t(b)] = true;
    s.device = InputDevice::Pad;
}

void Input::releasePad(PadButton b) {
    in().padHeld[size_t(b)] = false;
}

void Input::consumePad(PadButton b) {
    // Clears the flag only; padPressed() still lists the button. As it stays held, a repeated
    // pressPad() can't bring the press back before releasePad().
    in().padDown[size_t(b)] = false;
}

void Input::setPadsConnected(int count) {
    auto& s = in();
    s.pads = std::max(0, count);
    // With no pad left no release can arrive, so held buttons would stay stuck.
    if (s.pads == 0) {
        s.padHeld.fill(false);
        if (s.device == InputDevice::Pad) s.device = InputDevice::Pointer;
    }
}

void Input::releaseKey(Key key) {
    // Leaves down alone, so a key pressed and released within one frame still reads as pressed in
    // it.
    in().held[size_t(key)] = false;
}

void Input::pointer(PointerEvent e) {
    auto& s = in();
    s.pointer.push_back(e);
    s.pointerPos = e.position;
    // Moves don't count, so a nudged mouse doesn't take over from the pad or keyboard.
    if (e.kind == PointerEvent::Kind::Down) s.device = InputDevice::Pointer;
    if (e.kind == PointerEvent::Kind::Down) s.pointerHeld = true;
    if (e.kind == PointerEvent::Kind::Up) s.pointerHeld = false;
}

void Input::wheel(WheelEvent e) {
    auto& s = in();
    s.wheel.push_back(e);
    s.device = InputDevice::Pointer;
}

void Input::typeText(const std::string& utf8) {
    in().text += utf8;
}

void Input::reset() {
    in() = InputState{};
}

const char* Input::keyName(Key key) {
    size_t i = size_t(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "?";
}

std::optional<Key> Input::keyFromName(std::string_view name) {
    // The match is exact, case included, and the index is the enum value: "C" is found at 2, which
    // is Key::C.
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return Key(i);
    return std::nullopt;
}

const char* Input::padName(PadButton b) {
    size_t i = size_t(b);
    return i < kPadNames.size() ? kPadNames[i] : "?";
}

std::optional<PadButton> Input::padFromName(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (name == kPadNames[i]) return PadButton(i);
    return std::nullopt;
}

} // namespace eng
