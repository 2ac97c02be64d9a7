/*
 * Typing and Backspace both decode text_ into code points, change them and hand the result to
 * setText, the one place that stores the text and calls the change handlers. Typing first drops
 * what cannot be drawn or does not fit, so it knows which notice to show. Focusing and ending the
 * edit switch the platform's text entry on and off, with focused_ keeping the two calls paired.
 * Drawing lays out the counter before the text, because the counter takes its width from the
 * text's room.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/platform/Events.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {

namespace {

// A one-line field holds printable text only: no line breaks, tabs or other control codes.
std::vector<char32_t> sanitize(const std::string& utf8) {
    std::vector<char32_t> out;
    for (char32_t c : Text::decodeUtf8(utf8))
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) out.push_back(c);
    return out;
}

} // namespace

bool InputField::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

void InputField::setText(const std::string& text) {
    std::vector<char32_t> cps = sanitize(text);
    // The limit is applied to code points, not bytes, so a cut never splits a multi-byte
    // character.
    if (maxLength > 0 && cps.size() > size_t(maxLength)) {
        cps.resize(size_t(maxLength));
        showNotice(limitNotice);
    }
    std::string next = Text::encodeUtf8(cps);
    // Unchanged text stops here without calling the handlers, so a handler that sets the same text
    // again does not start an endless round.
    if (next == text_) return;
    text_ = std::move(next);
    // Runs on a copy, so a handler may change the list while it is being walked.
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(text_);
}

std::string InputField::displayText() const {
    if (!password) return text_;
    std::string dots;
    for (size_t i = 0, n = Text::decodeUtf8(text_).size(); i < n; ++i)
        dots += "\u25CF";
    return dots;
}

void InputField::typed(const std::string& utf8) {
    if (utf8.empty()) return;
    std::vector<char32_t> cur = Text::decodeUtf8(text_);
    std::vector<char32_t> add = sanitize(utf8);
    // What the font cannot draw would show as "?" everywhere the text goes: refused here.
    const size_t offered = add.size();
    std::erase_if(add, [](char32_t c) { return !Text::hasGlyph(c); });
    const bool refused = add.size() < offered;
    bool cut = false;
    if (maxLength > 0 && cur.size() + add.size() > size_t(maxLength)) {
        // Keeps only what still fits: with maxLength 10 and 8 held, 5 new characters are cut to 2.
        // The test against maxLength avoids an unsigned wrap when the field already holds more
        // than a limit lowered later.
        add.resize(cur.size() < size_t(maxLength) ? size_t(maxLength) - cur.size() : 0);
        cut = true;
    }
    cur.insert(cur.end(), add.begin(), add.end());
    setText(Text::encodeUtf8(cur));
    // The limit notice wins when characters were both refused and cut. Either one shows even if
    // the text did not change.
    if (cut)
        showNotice(limitNotice);
    else if (refused)
        showNotice(refusedNotice);
}

void InputField::showNotice(const std::string& message) {
    if (message.empty()) return;
    notice_ = message;
    // Three seconds at the game's 60 frames a second.
    noticeUntilFrame_ = Time::frameCount() + 180;
}

std::string InputField::notice() const {
    // Nothing clears notice_ when its time is up; it just stops being returned, and the next
    // notice overwrites it.
    if (notice_.empty() || Time::frameCount() >= noticeUntilFrame_) return {};
    return notice_;
}

void InputField::backspace() {
    // Works on code points so that a character of several bytes goes as a whole.
    std::vector<char32_t> cur = Text::decodeUtf8(text_);
    if (cur.empty()) return;
    cur.pop_back();
    setText(Text::encodeUtf8(cur));
}

void InputField::focus() {
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    Rect r{};
    // The platform is told the field's box on the canvas; without a RectTransform it gets an empty
    // rectangle.
    if (auto* rt = gameObject().getComponent<RectTransform>()) r = rt->canvasBounds();
    Events::setTextInput(true, r);
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared before the handlers run, so a handler that calls endEdit again, or deactivates the
    // field, returns at once instead of ending the edit twice.
    focused_ = false;
    Events::setTextInput(false);
    auto handlers = onEndEdit;
    for (auto& h : handlers)
        if (h) h(text_);
}

void InputField::onActiveChanged(bool active) {
    // Without this, a field hidden in mid-edit would keep the focus and leave the platform's text
    // entry on.
    if (!active) endEdit();
}

void InputField::drawUi(UiPainter& painter) {
    Rect r = painter.rect();
    Rect inner{r.x + padding, r.y, std::max(0.0f, r.w - 2 * padding), r.h};
    const Color warning = Color::hex(0xC8322C);
    if (showCounter && maxLength > 0) {
        const size_t count = Text::decodeUtf8(text_).size();
        TextStyle cs;
        cs.size = TextSize::Small;
        cs.color = count >= size_t(maxLength) ? warning : placeholderColor;
        const TextBlock& counter = Text::layout(
            std::to_string(count) + "/" + std::to_string(maxLength), cs, painter.pixelScale());
        const float cx = inner.x + inner.w - counter.size.x;
        painter.text(counter, {cx, inner.y + (inner.h - counter.size.y) * 0.5f},
                     {1, 1, 1, cs.color.a});
        // The text gives up the counter's width and a gap of 12: an inner width of 352 with a
        // counter 40 wide leaves 300.
        inner.w = std::max(0.0f, cx - 12 - inner.x);
    }
    if (std::string message = notice(); !message.empty()) {
        TextStyle ns;
        ns.size = TextSize::Small;
        ns.color = warning;
        const TextBlock& block = Text::layout(message, ns, painter.pixelScale());
        painter.text(block, {r.x + padding, r.y + r.h + 6}, {1, 1, 1, 1});
    }
    TextStyle st;
    st.size = fontSize;
    bool empty = text_.empty();
    st.color = empty ? placeholderColor : textColor;
    std::string shown = empty ? placeholder : displayText();
    float caretX = inner.x;
    if (!shown.empty()) {
        // Too long for the field: show the end, where the typing happens.
        std::vector<char32_t> cps = Text::decodeUtf8(shown);
        size_t from = 0;
        // Drops one code point at a time from the front until the rest fits. The last one stays
        // even when it alone is too wide, so the string never becomes empty.
        while (from + 1 < cps.size() &&
               Text::measure(Text::encodeUtf8({cps.begin() + long(from), cps.end()}), st,
                             painter.pixelScale())
                       .x > inner.w)
            ++from;
        if (from > 0) shown = Text::encodeUtf8({cps.begin() + long(from), cps.end()});
        const TextBlock& block = Text::layout(shown, st, painter.pixelScale());
        float y = inner.y + (inner.h - block.size.y) * 0.5f;
        painter.text(block, {inner.x, y}, {1, 1, 1, st.color.a});
        // Over a placeholder the caret stays at the left edge, where the first typed character
        // will appear.
        if (!empty) caretX = inner.x + block.size.x;
    }
    // A blinking caret while focused (half a second on, half off).
    if (focused_ && (Time::frameCount() / 30) % 2 == 0) {
        float h = fontSize * 1.15f;
        float y = r.y + (r.h - h) * 0.5f;
        Vertex v[4] = {{{caretX + 1, y}, textColor, {}},
                       {{caretX + 4, y}, textColor, {}},
                       {{caretX + 4, y + h}, textColor, {}},
                       {{caretX + 1, y + h}, textColor, {}}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        painter.triangles(v, 4, idx, 6);
    }
}

} // namespace eng
