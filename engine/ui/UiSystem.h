// The UI's frame work: pointer events to buttons, scroll views, sliders and input fields;
// layout of the canvases; drawing; and the automation hooks (tap, text, dump) that input
// scripts and tests use.
//
// Pointer rules: the topmost element under a press gets it (the last drawn: higher canvas
// sort order, later in the hierarchy), and passes it to the nearest button, input field or
// interactive slider among itself and its parents. A button fires when the press is released
// over it (a fireOnPress button when it goes down). Moving a press more than kDragThreshold turns
// it into a drag of the nearest scroll view around it, which cancels the button. Inactive objects,
// disabled components, canvas groups that do not block presses and anything outside an enclosing
// mask are passed over.
//
// A pad's focus: the d-pad (or the stick) moves a focus over the buttons a pointer could press
// now (navigable, interactable, on top where they are), to the nearest one in the pressed
// direction; A presses the focused one. The focus starts on the screen's defaultFocus button
// (else the first in reading order) at the pad's first press, is drawn as a ring while the pad
// is what the player last used, and moves on when its button goes away or is covered. A
// direction or an A the focus used is taken from the frame's input (Input::consumePad).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Button;
class DrawList;
class GameObject;
class InputField;

struct UiDumpEntry {
    std::string name;
    std::optional<std::string> text;  // labels and input fields (password fields masked)
    std::optional<bool> interactable; // buttons
};

class UiSystem {
public:
    /// Canvas pixels a press must move before it becomes a drag.
    static constexpr float kDragThreshold = 16;

    /// Routes this frame's pointer and wheel events and typed text to the UI (handlers run here).
    /// A wheel goes to the scroll view under the pointer.
    static void processInput();
    /// Marks the layout out of date for this frame: rectangles and canvas positions of every UI
    /// element are measured again when next needed (input, drawing, dumps, RectTransform reads).
    static void layout();
    /// Measures the canvases now if they may have changed since the last measure.
    static void ensureLayout();
    /// Adds every canvas's elements to `list` (reference-canvas pixels), in drawing order.
    static void draw(DrawList& list);
    /// One entry per active UI object that shows text or can be pressed, in scene order.
    static std::vector<UiDumpEntry> dump();
    /// Presses the active UI object of that name (its button) as a tap would. False, with a log
    /// line, when there is none or it cannot be pressed.
    static bool tap(const std::string& objectName);
    /// Turns a mouse wheel `notches` over the active scroll view of that name (see
    /// ScrollView::wheel). False, with a log line, when there is none.
    static bool wheel(const std::string& objectName, int notches);
    /// Types `text` into the active input field of that name (replacing its text). Into a
    /// password field, kMaskedText types passwordPlaceholder() instead.
    static bool typeText(const std::string& objectName, const std::string& text);
    /// What a recording holds in place of a password field's text.
    static constexpr const char* kMaskedText = "<password>";
    /// Whether the active input field of that name is a password field.
    static bool isPasswordField(const std::string& objectName);
    /// The text a replay types where the recording masked a password (a test sets its own).
    static void setPasswordPlaceholder(std::string text);
    static const std::string& passwordPlaceholder();
    /// Centre of the active UI object of that name in reference-canvas pixels.
    static std::optional<Vec2> screenPosition(const std::string& objectName);
    /// The topmost UI object that takes a press at `canvasPoint`, or nullptr.
    static GameObject* hitTest(Vec2 canvasPoint);
    /// The input field being typed into, or nullptr.
    static InputField* focusedField();
    /// The button a pad's focus is on, or nullptr.
    static Button* padFocus();
    /// Puts the pad's focus on `button` (a panel that opens on its main action; tests).
    static void setPadFocus(Button* button);

    /// Receives a script line ("tap NAME", "drag NAME DX DY FRAMES", "text NAME TEXT") for every
    /// real pointer or keyboard action the UI handled, and how many frames before the current
    /// one the line belongs to (a drag is reported when it ends, at the frame it began); the
    /// frame number is added by the caller. Password fields are not recorded.
    static void
    setRecorder(std::function<void(const std::string& line, int64_t framesAgo)> recorder);
    /// Forgets presses, focus and the recorder (tests).
    static void reset();
};

} // namespace eng
