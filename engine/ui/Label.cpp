/*
 * Lays the text out at full size, then shrinks it and finally cuts it if it still overflows, each
 * step only when its switch is on. Drawing then aligns the resulting block in the rectangle by its
 * measured size.
 */
#include "engine/ui/Label.h"

#include <algorithm>

namespace eng {

TextStyle Label::style() const {
    TextStyle s;
    s.size = fontSize;
    s.bold = bold;
    s.color = color;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.lineSpacing = lineSpacing;
    return s;
}

const TextBlock& Label::fitted(Rect r, float pixelScale) const {
    TextStyle st = style();
    float maxWidth = wrap ? r.w : 0;
    const TextBlock* block = &Text::layout(text, st, pixelScale, maxWidth, align);
    if (shrinkToFit && (block->size.x > r.w || block->size.y > r.h) && block->size.x > 0 &&
        block->size.y > 0) {
        // Fitting scales the size by the overflow; wrapped text reflows, so try twice.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The tighter direction decides. Text of 300 x 40 in a 200 x 50 box gives k = 0.667,
            // so size 30 becomes about 19.6; the factor 0.98 leaves a little slack, and minShrink
            // sets the floor.
            float k = std::min(r.w / block->size.x, r.h / block->size.y);
            if (k >= 1) break;
            st.size = std::max(fontSize * minShrink, st.size * k * 0.98f);
            // The outline shrinks in proportion, or it would look too heavy around small letters.
            st.outlineWidth = outlineWidth * st.size / fontSize;
            block = &Text::layout(text, st, pixelScale, maxWidth, align);
        }
    }
    if (ellipsis && !wrap && block->size.x > r.w) {
        // The longest start of the text that fits with the mark after it.
        std::vector<char32_t> cps = Text::decodeUtf8(text);
        size_t lo = 0, hi = cps.size();
        // Binary search for how many code points fit. Rounding mid up makes lo advance when hi is
        // lo + 1; rounding down would loop forever. If no start fits, lo stays 0 and only the mark
        // is drawn.
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            std::vector<char32_t> head(cps.begin(), cps.begin() + long(mid));
            head.push_back(U'\u2026');
            if (Text::measure(Text::encodeUtf8(head), st, pixelScale).x <= r.w)
                lo = mid;
            else
                hi = mid - 1;
        }
        std::vector<char32_t> head(cps.begin(), cps.begin() + long(lo));
        head.push_back(U'\u2026');
        block = &Text::layout(Text::encodeUtf8(head), st, pixelScale, 0, align);
    }
    return *block;
}

void Label::drawUi(UiPainter& painter) {
    if (text.empty() || color.a <= 0 || fontSize <= 0) return;
    Rect r = painter.rect();
    const TextBlock* block = &fitted(r, painter.pixelScale());
    const Vec2 size = block->size;
    float x = align == TextAlign::Left     ? r.x
              : align == TextAlign::Center ? r.x + (r.w - size.x) * 0.5f
                                           : r.x + r.w - size.x;
    float y = verticalAlign == TextVAlign::Top      ? r.y
              : verticalAlign == TextVAlign::Middle ? r.y + (r.h - size.y) * 0.5f
                                                    : r.y + r.h - size.y;
    painter.text(*block, {x, y}, {1, 1, 1, color.a});
}

} // namespace eng
