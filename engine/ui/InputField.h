// A one-line text entry. A tap focuses it (and brings up the platform's text entry); typed
// text is appended, Backspace removes the last character, Enter or a tap elsewhere ends the
// edit. A password field shows a dot per character and never lets its text out in the clear
// (display, dumps, recordings). The field draws its text and placeholder itself; put an Image
// on the same object for its panel.
#pragma once

#include "engine/render/Text.h"
#include "engine/ui/UiDrawable.h"

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class InputField : public Component, public UiDrawable {
public:
    const char* typeName() const override { return "InputField"; }

    /// Shown, greyed, while the field is empty.
    std::string placeholder;
    bool password = false;
    /// Most characters (code points) the field holds; 0 = no limit.
    int maxLength = 0;
    /// Shows "count/maxLength" at the field's right end, so the limit is never a surprise.
    bool showCounter = false;
    /// Shown under the field for a while when typing went past maxLength (the rest was not
    /// taken), and when typed characters the font cannot draw were refused. Empty: no message.
    std::string limitNotice;
    std::string refusedNotice;
    bool interactable = true;
    float fontSize = TextSize::Body;
    Color textColor = Color::hex(0x262340);
    Color placeholderColor = Color::hex(0x262340, 0.45f);
    /// Space between the field's edges and its text, canvas pixels.
    float padding = 24;
    /// After every change of the text.
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    /// When an edit ends (Enter, or focus moves away).
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& text() const { return text_; }
    /// Replaces the text: line breaks and control characters are dropped, the length limit
    /// applies. Handlers run when the held text changes.
    void setText(const std::string& text);
    /// What the field shows: the text, or a dot per character in a password field.
    std::string displayText() const;
    bool isFocused() const { return focused_; }
    /// The message shown under the field right now (empty when none).
    std::string notice() const;
    bool isInteractable() const;

    void drawUi(UiPainter& painter) override;
    void onActiveChanged(bool active) override;

    // UI system internals.
    void focus();
    void endEdit();
    void typed(const std::string& utf8);
    void backspace();

private:
    void showNotice(const std::string& message);

    std::string text_;
    bool focused_ = false;
    std::string notice_;
    int64_t noticeUntilFrame_ = 0;
};

} // namespace eng
