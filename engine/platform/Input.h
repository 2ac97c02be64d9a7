// This frame's input, filled by the platform (window events) or by an input script, read by the
// game and the UI. Keys report "went down in this frame"; the pointer reports presses, moves and
// releases in reference-canvas pixels (1920x1080, origin top-left).
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace eng {

enum class Key { N, M, Space, Escape, Enter, Backspace, Left, Right, Up, Down, F12, Count };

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
    static const char* keyName(Key key);
};

} // namespace eng
