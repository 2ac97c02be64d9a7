// The UI's frame work: pointer events to buttons, scroll views and input fields; layout of the
// canvases; and the automation hooks (tap, text, dump) that input scripts and tests use.
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct UiDumpEntry {
    std::string name;
    std::optional<std::string> text;  // labels and input fields
    std::optional<bool> interactable; // buttons
};

class UiSystem {
public:
    /// Routes this frame's pointer events and typed text to the UI (handlers run here).
    static void processInput();
    /// Lays the canvases out for this frame's window size.
    static void layout();
    /// One entry per active UI object that shows text or can be pressed, in scene order.
    static std::vector<UiDumpEntry> dump();
    /// Presses the active UI object of that name (its button) as a tap would. False, with a log
    /// line, when there is none or it cannot be pressed.
    static bool tap(const std::string& objectName);
    /// Types `text` into the active input field of that name (replacing its text).
    static bool typeText(const std::string& objectName, const std::string& text);
    /// Centre of the active UI object of that name in reference-canvas pixels.
    static std::optional<Vec2> screenPosition(const std::string& objectName);
    /// Receives a script line ("tap NAME", "drag NAME DX DY FRAMES", "text NAME TEXT") for every
    /// real pointer or keyboard action the UI handled; the frame number is added by the caller.
    static void setRecorder(std::function<void(const std::string& line)> recorder);
};

} // namespace eng
