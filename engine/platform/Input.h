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

/// A game pad's buttons, by position as SDL's game controllers name them: A is the bottom face
/// button (south), B east, X west, Y north. The left stick pushed past half way counts as the
/// d-pad's direction.
enum class PadButton {
    // clang-format off
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    Up, Down, Left, Right,
    Count
    // clang-format on
};

/// What the player last used: the game shows pad glyphs while it is a pad.
enum class InputDevice { Pointer, Keyboard, Pad };

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    Vec2 position; // reference-canvas pixels
    int id = 0;    // finger or mouse button
};

/// A mouse wheel turned with the pointer at `position`: `notches` > 0 towards the player
/// (scrolling down), < 0 away.
struct WheelEvent {
    Vec2 position; // reference-canvas pixels
    int notches = 0;
};

class Input {
public:
    /// True when `key` went down in this frame.
    static bool keyDown(Key key);
    static bool keyHeld(Key key);
    /// The keys that went down in this frame, in the order they went down.
    static const std::vector<Key>& keysPressed();
    /// True when the pad button went down in this frame (any connected pad).
    static bool padDown(PadButton button);
    static bool padHeld(PadButton button);
    /// The pad buttons that went down in this frame, in order.
    static const std::vector<PadButton>& padPressed();
    /// Pads connected now.
    static int padsConnected();
    static InputDevice lastDevice();
    static const std::vector<PointerEvent>& pointerEvents();
    static const std::vector<WheelEvent>& wheelEvents();
    static Vec2 pointerPosition();
    static bool pointerHeld();
    /// Text typed this frame (UTF-8), for the focused input field.
    static const std::string& textTyped();
    static bool backspacePressed();

    // Filled by the platform layer or the input script, once per frame.
    static void beginFrame();
    static void pressKey(Key key);
    static void releaseKey(Key key);
    static void pressPad(PadButton button);
    static void releasePad(PadButton button);
    /// Takes the button's press of this frame: padDown() is false for it from here on (the UI
    /// used it, so a game control under it must not act too). The button stays held.
    static void consumePad(PadButton button);
    static void setPadsConnected(int count);
    static void pointer(PointerEvent e);
    static void wheel(WheelEvent e);
    static void typeText(const std::string& utf8);
    static void reset();
    /// The key's name in input scripts ("N", "SPACE", "LEFT", "F11", "0", "KP_PLUS", ...).
    static const char* keyName(Key key);
    /// The key of a script name, or nullopt for a name no key has.
    static std::optional<Key> keyFromName(std::string_view name);
    /// The pad button's name in input scripts ("A", "START", "LEFT_SHOULDER", "UP", ...).
    static const char* padName(PadButton button);
    static std::optional<PadButton> padFromName(std::string_view name);
};

} // namespace eng
