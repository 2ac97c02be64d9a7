// This frame's input, filled by the platform (window events) or by an input script, read by the
// game and the UI. Keys report "went down in this frame"; the pointer reports presses, moves and
// releases in reference-canvas pixels (1920x1080, origin top-left).
#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Every key the platform reports. Letters and digits follow the keyboard layout's labels (the key
/// marked W is W on any layout); the keypad's Enter is Enter.
enum class Key {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Enter, Escape, Backspace, Tab,
    Left, Right, Up, Down, Home, End, PageUp, PageDown, Insert, Delete,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftGui, RightGui, CapsLock,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma,
    Period, Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    PrintScreen, ScrollLock, Pause, Menu,
    Count
    // clang-format on
};

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    Vec2 position; // reference-canvas pixels
    int id = 0;    // finger or mouse button
};

class Input {
public:
    /// True when `key` went down in this frame.
    static bool keyDown(Key key);
    static bool keyHeld(Key key);
    /// The keys that went down in this frame, in the order they went down.
    static const std::vector<Key>& keysPressed();
    static const std::vector<PointerEvent>& pointerEvents();
    static Vec2 pointerPosition();
    static bool pointerHeld();
    /// Text typed this frame (UTF-8), for the focused input field.
    static const std::string& textTyped();
    static bool backspacePressed();

    // Filled by the platform layer or the input script, once per frame.
    static void beginFrame();
    static void pressKey(Key key);
    static void releaseKey(Key key);
    static void pointer(PointerEvent e);
    static void typeText(const std::string& utf8);
    static void reset();
    /// The key's name in input scripts ("N", "SPACE", "LEFT", "F11", "0", "KP_PLUS", ...).
    static const char* keyName(Key key);
    /// The key of a script name, or nullopt for a name no key has.
    static std::optional<Key> keyFromName(std::string_view name);
};

} // namespace eng
