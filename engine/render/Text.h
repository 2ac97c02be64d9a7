// Text: lines laid out and rasterised with the system CJK font (Noto Sans CJK JP through
// SDL_ttf), cached as one texture per line so that a label that does not change costs one
// lookup a frame. The fonts are settings ("font.regular", "font.bold", "font.faceIndex").
//
// Sizes are in the caller's units (canvas pixels for the UI, world units for world text);
// pixelScale says how many output pixels one unit covers, so the run is rasterised at the size
// it shows and stays sharp.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

/// The few sizes the game's text uses (canvas pixels); one look across every screen.
namespace TextSize {
constexpr float Small = 28;
constexpr float Body = 36;
constexpr float Large = 48;
constexpr float Title = 64;
constexpr float Huge = 96;
} // namespace TextSize

/// The outline of text over the world.
constexpr Color kTextOutlineColor = Color::hex(0x1a1630);

struct TextStyle {
    float size = TextSize::Body; // em size
    bool bold = false;
    Color color{1, 1, 1, 1};
    /// Outline thickness in the same units; 0 = none.
    float outlineWidth = 0;
    Color outlineColor = kTextOutlineColor;
    /// Distance between baselines as a multiple of the font's line height.
    float lineSpacing = 1.0f;
};

struct TextLine {
    TextureId texture = 0; // 0 for an empty line
    Rect rect;             // caller units, y down, relative to the block's top-left corner
};

struct TextBlock {
    std::vector<TextLine> lines;
    Vec2 size; // caller units
};

class Text {
public:
    /// Defines the font settings with their defaults. Call once at start-up, before a settings
    /// file is read; later calls do nothing.
    static void defineSettings();

    /// Lays `text` (UTF-8; "\n" breaks lines) out and rasterises it. With `maxWidth` > 0 lines
    /// wrap at spaces and between CJK characters (never before closing punctuation). Lines are
    /// aligned within the block by `align`. An empty block when the font cannot be opened
    /// (logged once).
    static const TextBlock& layout(std::string_view text, const TextStyle& style, float pixelScale,
                                   float maxWidth = 0, TextAlign align = TextAlign::Left);
    /// The size layout() would give, without rasterising.
    static Vec2 measure(std::string_view text, const TextStyle& style, float pixelScale,
                        float maxWidth = 0);

    /// Ages the caches: runs and layouts unused for a while are freed. Once per rendered frame.
    static void endFrame();
    /// Frees every cached run and closes the fonts.
    static void shutdown();
    /// Whether the regular font opens (logs why not).
    static bool fontsAvailable();
    /// Cached line textures (diagnostics and tests).
    static size_t cachedRuns();

    /// Whether the regular font draws `c` (true when no font opens: nothing is drawn anyway).
    /// Text with characters the font lacks is drawn with "?" in their place, never as boxes.
    static bool hasGlyph(char32_t c);

    /// Splits UTF-8 into code points; invalid bytes become U+FFFD.
    static std::vector<char32_t> decodeUtf8(std::string_view text);
    static std::string encodeUtf8(const std::vector<char32_t>& cps);
};

} // namespace eng
