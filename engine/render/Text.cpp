/*
 * Turns UTF-8 text into blocks of textured lines, wrapped in pixels and handed back in the
 * caller's units. A layout is looked up by text and style; on a miss the text is wrapped, and each
 * line that is not empty is rasterised into a run whose texture goes to the TextureStore. Layouts
 * and runs are cached in one shared state, with layouts pointing at their runs. Both are stamped
 * with a frame counter that endFrame() advances and sweeps by, so a block lasts only while it
 * keeps being asked for. Fonts open on first use, and shutdown() gives everything back.
 */
#include "engine/render/Text.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureStore.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>

namespace eng {

namespace {

constexpr const char* kRegularKey = "font.regular";
constexpr const char* kBoldKey = "font.bold";
constexpr const char* kFaceKey = "font.faceIndex";
// Runs and layouts unused for this many rendered frames are freed: long enough that a label
// blinking on and off keeps its texture, short enough that a counter ticking every frame does
// not pile up textures.
constexpr uint64_t kKeepFrames = 90;
// Above this count endFrame() sweeps at once, whatever the frame number, and keeps only what the
// last couple of frames used.
constexpr size_t kMaxRuns = 3000;

// Packs as 0xRRGGBBAA with each channel clamped and rounded: opaque red gives 0xFF0000FF. run()
// unpacks with the same shifts, so the two must change together.
uint32_t packColor(Color c) {
    auto b = [](float v) { return uint32_t(std::lround(clamp01(v) * 255.0f)); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

// Holds what decides the pixels of one line. A new field joins the comparison by itself, but has
// to be mixed into RunKeyHash by hand.
struct RunKey {
    std::string text;
    bool bold;
    int px, outline;
    uint32_t fill, outlineColor;
    bool operator==(const RunKey&) const = default;
};
struct RunKeyHash {
    size_t operator()(const RunKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        auto mix = [&](uint64_t v) {
            h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        };
        // The outline moves up one bit to leave bit 0 for the weight: outline 2 in bold gives 4 |
        // 1 = 5 in the low half, under px in the high half.
        mix(uint64_t(k.px) << 32 | uint32_t(k.outline) << 1 | uint32_t(k.bold));
        mix(uint64_t(k.fill) << 32 | k.outlineColor);
        return h;
    }
};
// Size is in pixels and includes the outline. Nothing here frees the texture, so whoever erases a
// run must also remove it from the TextureStore.
struct Run {
    TextureId texture = 0;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
};

struct LayoutKey {
    RunKey run; // text is the whole text here
    int maxWidthPx;
    // Thousandths, so a spacing of 1.25 is kept as 1250 and compares exactly.
    int lineSpacingMilli;
    int align;
    // The exact bits of the scale. Two scales can round to the same pixel size (20 at 1.0 and at
    // 1.01 are both 20 px), yet the block's rectangles are divided by the scale and so differ.
    uint32_t scaleBits;
    bool operator==(const LayoutKey&) const = default;
};
struct LayoutKeyHash {
    size_t operator()(const LayoutKey& k) const {
        size_t h = RunKeyHash()(k.run);
        h ^= std::hash<uint64_t>()(uint64_t(uint32_t(k.maxWidthPx)) << 32 | k.scaleBits) +
             (h << 6) + (h >> 2);
        h ^=
            std::hash<uint64_t>()(uint64_t(uint32_t(k.lineSpacingMilli)) << 8 | uint32_t(k.align)) +
            (h << 6) + (h >> 2);
        return h;
    }
};
struct Layout {
    TextBlock block;
    // Points into TextState::runs. An unordered_map keeps its elements in place when it grows, so
    // only erasing a run can leave one of these dangling.
    std::vector<Run*> runs;
    uint64_t lastUsed = 0;
};

// One open face per weight, set to the size and outline of the text drawn now. A face of the
// CJK fonts holds about 4 MB of FreeType's tables, and a face per size and outline (a dozen on
// the home screen) made text the largest part of the game's memory; a face set to a size draws
// the same glyphs as one opened at it.
struct Face {
    TTF_Font* font = nullptr;
    std::string path;
    int index = 0;
    // px and outline record what the open font was last set to, so font() can skip settings that
    // already hold.
    int px = 0;
    int outline = 0;
};

struct TextState {
    bool ttfReady = false;
    bool ttfFailed = false;
    Face faces[2]; // regular, bold
    // Fonts that would not open. They are not tried again until shutdown() clears the set, which
    // keeps the error to one log line per path.
    std::set<std::string> failedPaths;
    std::unordered_map<RunKey, Run, RunKeyHash> runs;
    std::unordered_map<LayoutKey, Layout, LayoutKeyHash> layouts;
    uint64_t frame = 1;
    // What layout() refers to when there is no font.
    TextBlock empty;
};
TextState& ts() {
    // Never destroyed: other statics' destructors may still reach it at exit.
    static TextState* s = new TextState();
    return *s;
}

// Starts SDL_ttf on first need. A failure is remembered, so later texts return quickly without
// logging again until shutdown() resets the flag.
bool ensureTtf() {
    auto& s = ts();
    if (s.ttfReady) return true;
    if (s.ttfFailed) return false;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::error(std::string("text: cannot start the font renderer: ") + TTF_GetError());
        s.ttfFailed = true;
        return false;
    }
    s.ttfReady = true;
    return true;
}

/// The face of the weight, set to `px` and `outline`: valid until the next call (which may set
/// it to another size), so each use asks for it again.
TTF_Font* font(bool bold, int px, int outline) {
    auto& s = ts();
    if (!ensureTtf()) return nullptr;
    Text::defineSettings();
    const char* settingKey = bold ? kBoldKey : kRegularKey;
    std::string path = Settings::getString(settingKey);
    int index = int(Settings::getInt(kFaceKey));
    Face& face = s.faces[bold ? 1 : 0];
    // A changed font setting takes effect here: the old face is closed and the new file opened
    // below.
    if (face.font && (face.path != path || face.index != index)) {
        TTF_CloseFont(face.font);
        face = Face{};
    }
    if (!face.font) {
        if (s.failedPaths.count(path)) return nullptr;
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), px, index);
        if (!f) {
            s.failedPaths.insert(path);
            Log::error("text: cannot open the font '" + path + "' (setting " + settingKey +
                       "): " + TTF_GetError() + "; text is not drawn. Install fonts-noto-cjk or " +
                       "point the setting at a CJK font.");
            return nullptr;
        }
        // A fresh face has no outline, so after opening only the outline check below can still
        // have work to do.
        face = Face{f, path, index, px, 0};
    }
    if (face.px != px) {
        if (TTF_SetFontSize(face.font, px) != 0) {
            Log::error("text: the font '" + path + "' cannot be set to " + std::to_string(px) +
                       " px: " + TTF_GetError());
            // face.px keeps its old value here, so the next call tries to set the size again.
            return nullptr;
        }
        face.px = px;
    }
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    return face.font;
}

// Width in pixels at the face's current size and outline. A failed measurement counts as 0, which
// the wrapping takes as fitting.
int textWidth(TTF_Font* f, const std::string& utf8) {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Characters that may not begin a line (closing marks, small kana, the long-vowel mark) and
// that may not end one (opening marks).
bool noLineStart(char32_t c) {
    static const std::u32string set =
        U"、。，．・：；？！ー）」』】〕〉》…‥々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        U",.!?;:)]}%";
    return set.find(c) != std::u32string::npos;
}
bool noLineEnd(char32_t c) {
    static const std::u32string set = U"（「『【〔〈《([{";
    return set.find(c) != std::u32string::npos;
}
// Scripts written without spaces, where a line may break between any two characters that the rules
// above do not forbid. Two characters outside these ranges part only after a space.
bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}
// Whether a line may begin at character i. In "日本。" it may before 本 but not before 。, which must
// stay with the character in front of it. One wide neighbour is enough, so "ab日" may break before
// 日.
bool breakAllowedBefore(const std::vector<char32_t>& cps, size_t i) {
    if (i == 0 || i >= cps.size()) return false;
    char32_t prev = cps[i - 1], cur = cps[i];
    if (cur == U' ') return false; // break after the spaces, not before them
    if (prev == U' ') return true;
    if ((isWide(prev) || isWide(cur)) && !noLineStart(cur) && !noLineEnd(prev)) return true;
    return false;
}

std::string slice(const std::vector<char32_t>& cps, size_t a, size_t b) {
    return Text::encodeUtf8(std::vector<char32_t>(cps.begin() + long(a), cps.begin() + long(b)));
}

// Greedy wrapping in pixels; a word wider than the line is broken between characters.
std::vector<std::string> wrapLines(std::string_view text, TTF_Font* f, int maxPx) {
    // Measures with the face as it is set now, so no call to font() may come in between.
    std::vector<std::string> out;
    std::vector<char32_t> all = Text::decodeUtf8(text);
    // Starting with one paragraph means empty text still gives one empty line, and "a\n" gives
    // two. Dropping the carriage return makes CR LF a single break.
    std::vector<std::vector<char32_t>> paragraphs(1);
    for (char32_t c : all) {
        if (c == U'\n')
            paragraphs.emplace_back();
        else if (c == U'\r')
            continue;
        else
            paragraphs.back().push_back(c == U'\t' ? U' ' : c);
    }
    for (auto& p : paragraphs) {
        // A limit of 0 means no wrapping. A paragraph that fits keeps its spaces as written; an
        // empty one has width 0 and stays as an empty line.
        if (maxPx <= 0 || textWidth(f, Text::encodeUtf8(p)) <= maxPx) {
            out.push_back(Text::encodeUtf8(p));
            continue;
        }
        size_t start = 0;
        while (start < p.size()) {
            while (start < p.size() && p[start] == U' ')
                ++start;
            if (start >= p.size()) break;
            // `end` is exclusive. Take "ab cd" with room for four characters: breaks are noted at
            // 2 (the space) and 3 (after it), `fits` reaches 4 and 5 is too wide. The cut falls at
            // 3, trimming leaves "ab", and the next line starts at "cd".
            size_t lastBreak = 0, end = start + 1;
            size_t fits = start + 1; // at least one character a line
            for (; end <= p.size(); ++end) {
                if (textWidth(f, slice(p, start, end)) > maxPx) break;
                fits = end;
                // A space is a break (it is dropped with the line's end), and so is any place the
                // rules allow.
                if (end < p.size() && (p[end] == U' ' || breakAllowedBefore(p, end)))
                    lastBreak = end;
            }
            // In order of preference: all that is left if it fits, else the last allowed break,
            // else the last character that fits. `fits` is at least start + 1, so each round moves
            // forward even when one character is wider than the line.
            size_t cut = fits;
            if (fits < p.size() && lastBreak > start) cut = lastBreak;
            if (fits >= p.size()) cut = p.size();
            size_t trimmed = cut;
            while (trimmed > start && p[trimmed - 1] == U' ')
                --trimmed;
            out.push_back(slice(p, start, trimmed));
            start = cut;
        }
    }
    return out;
}

// Drawn in white because only the alpha is read; run() adds the colours. The caller frees the
// surface, and null means that drawing or converting failed.
SDL_Surface* renderArgb(TTF_Font* f, const std::string& text) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) return nullptr;
    // alphaAt() reads four bytes a pixel with alpha on top, so other formats are converted first.
    // The first surface is freed whether or not that works.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    return s;
}

// Outside the surface counts as clear, which lets run() sample the fill and the outline over one
// shared box though their sizes differ.
uint8_t alphaAt(const SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    uint32_t px;
    std::memcpy(&px, row + size_t(x) * 4, 4);
    return uint8_t(px >> 24);
}

// Rasterises one line: the fill over its outline, composited with straight alpha so that the
// run can fade as a whole through the vertex colour.
Run* run(const RunKey& key) {
    // The pointer returned stays good until endFrame() or shutdown() erases the run. On failure it
    // is null and no run is cached.
    auto& s = ts();
    auto it = s.runs.find(key);
    if (it != s.runs.end()) {
        it->second.lastUsed = s.frame;
        return &it->second;
    }
    // The fill, then the outline: one face, set for each in turn.
    TTF_Font* fillFont = font(key.bold, key.px, 0);
    if (!fillFont) return nullptr;
    // This must be finished before font() is asked for the outline, which changes the same face.
    // The surface holds its own pixels and is not affected.
    SDL_Surface* fill = renderArgb(fillFont, key.text);
    if (!fill) return nullptr;
    SDL_Surface* outl = nullptr;
    if (key.outline > 0) {
        TTF_Font* outlineFont = font(key.bold, key.px, key.outline);
        if (!outlineFont) {
            SDL_FreeSurface(fill);
            return nullptr;
        }
        // If this fails the run is still made, just without its outline.
        outl = renderArgb(outlineFont, key.text);
    }
    // The box takes the larger of the two sizes and both are centred in it. A fill 40 wide with an
    // outline 44 wide gives w = 44, fx = 2 and ox = 0.
    int w = outl ? std::max(outl->w, fill->w) : fill->w;
    int h = outl ? std::max(outl->h, fill->h) : fill->h;
    int fx = (w - fill->w) / 2, fy = (h - fill->h) / 2;
    int ox = outl ? (w - outl->w) / 2 : 0, oy = outl ? (h - outl->h) / 2 : 0;
    Bitmap bmp(w, h);
    float fr = float((key.fill >> 24) & 255), fg = float((key.fill >> 16) & 255),
          fb = float((key.fill >> 8) & 255);
    float orr = float((key.outlineColor >> 24) & 255), og = float((key.outlineColor >> 16) & 255),
          ob = float((key.outlineColor >> 8) & 255), oa = float(key.outlineColor & 255) / 255.0f;
    if (SDL_MUSTLOCK(fill)) SDL_LockSurface(fill);
    if (outl && SDL_MUSTLOCK(outl)) SDL_LockSurface(outl);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float af = alphaAt(fill, x - fx, y - fy) / 255.0f;
            float ao = outl ? alphaAt(outl, x - ox, y - oy) / 255.0f * oa : 0.0f;
            // The fill lies over the outline, so the outline only adds where the fill lets it
            // through. With af = 0.5 and ao = 0.5, a is 0.75.
            float a = af + ao * (1 - af);
            uint8_t* p = &bmp.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            if (a <= 0) {
                // Clear pixels carry the colour of the edge next to them, so that filtering
                // at the run's border fades the edge out instead of darkening it.
                bool edgeIsOutline = outl != nullptr;
                p[0] = uint8_t(edgeIsOutline ? orr : fr);
                p[1] = uint8_t(edgeIsOutline ? og : fg);
                p[2] = uint8_t(edgeIsOutline ? ob : fb);
                continue;
            }
            // Dividing by the total alpha keeps the colour straight, not premultiplied. For af =
            // ao = 0.5 the weights are 0.5 / 0.75 = 0.67 and 0.25 / 0.75 = 0.33, adding up to 1.
            float wf = af / a, wo = ao * (1 - af) / a;
            p[0] = uint8_t(std::lround(fr * wf + orr * wo));
            p[1] = uint8_t(std::lround(fg * wf + og * wo));
            p[2] = uint8_t(std::lround(fb * wf + ob * wo));
            p[3] = uint8_t(std::lround(a * 255));
        }
    if (outl) {
        if (SDL_MUSTLOCK(outl)) SDL_UnlockSurface(outl);
        SDL_FreeSurface(outl);
    }
    if (SDL_MUSTLOCK(fill)) SDL_UnlockSurface(fill);
    SDL_FreeSurface(fill);
    Run r;
    r.texture = TextureStore::add(std::move(bmp));
    r.w = w;
    r.h = h;
    r.lastUsed = s.frame;
    return &s.runs.emplace(key, r).first->second;
}

struct Metrics {
    int px = 0, outline = 0;
    // Kept as a fraction: layout() rounds each line's position by itself, so the rounding error
    // does not grow down the block.
    float lineSkip = 0;
    int height = 0;
};

// The font draws a box for a character it lacks (an emoji in a player's name, say): such
// characters show as "?" instead, which at least says that something is there.
std::string drawable(std::string_view text, TTF_Font* f) {
    std::vector<char32_t> cps = Text::decodeUtf8(text);
    bool missing = false;
    // Control characters pass untouched, because wrapLines() still has to split at newlines and
    // turn tabs into spaces.
    for (char32_t& c : cps)
        if (c != U'\n' && c >= 0x20 && !TTF_GlyphIsProvided32(f, uint32_t(c))) {
            c = U'?';
            missing = true;
        }
    return missing ? Text::encodeUtf8(cps) : std::string(text);
}

// Sizes in whole pixels, with the font set to them but without outline, so callers add 2 * outline
// themselves. A thin outline never rounds away: 0.3 px becomes 1. layout() repeats this rounding
// for its cache key, and the two must agree.
TTF_Font* metricsFor(const TextStyle& style, float pixelScale, Metrics& m) {
    float scale = pixelScale > 0 ? pixelScale : 1.0f;
    m.px = std::max(1, int(std::lround(style.size * scale)));
    m.outline =
        style.outlineWidth > 0 ? std::max(1, int(std::lround(style.outlineWidth * scale))) : 0;
    TTF_Font* f = font(style.bold, m.px, 0);
    if (!f) return nullptr;
    m.lineSkip = float(TTF_FontLineSkip(f)) * style.lineSpacing;
    m.height = TTF_FontHeight(f);
    return f;
}

} // namespace

// font() calls this before it reads the settings, so their defaults exist by then; later calls
// return at once.
void Text::defineSettings() {
    static bool defined = false;
    if (defined) return;
    defined = true;
    Settings::define(kRegularKey,
                     std::string("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"),
                     "font file for regular text (needs Japanese glyphs)");
    Settings::define(kBoldKey, std::string("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"),
                     "font file for bold text (needs Japanese glyphs)");
    Settings::define(kFaceKey, int64_t(0),
                     "face inside the font files (0 = Noto Sans CJK JP in the .ttc collection)");
}

// The reference points into the cache and holds until endFrame() drops the layout or shutdown()
// clears it. Asking again each frame keeps it alive.
const TextBlock& Text::layout(std::string_view text, const TextStyle& style, float pixelScale,
                              float maxWidth, TextAlign align) {
    auto& s = ts();
    float scale = pixelScale > 0 ? pixelScale : 1.0f;
    Metrics m;
    m.px = std::max(1, int(std::lround(style.size * scale)));
    m.outline =
        style.outlineWidth > 0 ? std::max(1, int(std::lround(style.outlineWidth * scale))) : 0;
    // The fill's alpha is left out of the key, so a text that fades reuses one texture instead of
    // making a new one at each step.
    uint32_t fill = packColor(style.color.withAlpha(1));
    uint32_t outl = packColor(style.outlineColor);
    // The outline takes room on both sides: a width of 100 at scale 2 with a 3 px outline leaves
    // 200 - 6 = 194. The floor of 1 matters because 0 would turn wrapping off.
    int maxPx = maxWidth > 0 ? std::max(1, int(std::floor(maxWidth * scale)) - 2 * m.outline) : 0;
    uint32_t scaleBits;
    std::memcpy(&scaleBits, &scale, 4);
    LayoutKey key{{std::string(text), style.bold, m.px, m.outline, fill, outl},
                  maxPx,
                  int(std::lround(style.lineSpacing * 1000)),
                  int(align),
                  scaleBits};
    auto it = s.layouts.find(key);
    if (it != s.layouts.end()) {
        it->second.lastUsed = s.frame;
        // The runs are stamped along with their layout; endFrame() relies on this to never free a
        // run that a kept layout points at.
        for (Run* r : it->second.runs)
            r->lastUsed = s.frame;
        return it->second.block;
    }
    TTF_Font* f = metricsFor(style, scale, m);
    // Nothing is cached here, so the text appears as soon as a font can be opened.
    if (!f) return s.empty;

    Layout lay;
    lay.lastUsed = s.frame;
    // Wrapping and all widths must be done before the loop that calls run(), which may set this
    // same face to an outline and so change what it measures.
    std::vector<std::string> lines = wrapLines(drawable(text, f), f, maxPx);
    int widest = 0;
    std::vector<int> widths;
    for (auto& l : lines) {
        widths.push_back(textWidth(f, l));
        widest = std::max(widest, widths.back());
    }
    float blockW = float(widest + 2 * m.outline);
    // Three lines with a skip of 30, a height of 28 and an outline of 2 make 2 * 30 + 28 + 4 = 92
    // px.
    float blockH = lines.empty() ? 0
                                 : float(lines.size() - 1) * m.lineSkip + float(m.height) +
                                       float(2 * m.outline);
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine tl;
        float lineW = float(widths[i] + 2 * m.outline);
        // Centred lines are rounded to whole pixels, so that an odd difference in width does not
        // put the texture half a pixel off.
        float x = align == TextAlign::Left     ? 0.0f
                  : align == TextAlign::Center ? std::round((blockW - lineW) * 0.5f)
                                               : blockW - lineW;
        float y = std::round(float(i) * m.lineSkip);
        if (!lines[i].empty()) {
            // When a run fails the line is still added, so the block keeps one entry per wrapped
            // line.
            Run* r = run({lines[i], style.bold, m.px, m.outline, fill, outl});
            if (r) {
                tl.texture = r->texture;
                tl.rect = {x / scale, y / scale, float(r->w) / scale, float(r->h) / scale};
                lay.runs.push_back(r);
            }
        } else {
            // An empty line has no run, but keeps its place and height.
            tl.rect = {x / scale, y / scale, 0, float(m.height + 2 * m.outline) / scale};
        }
        lay.block.lines.push_back(tl);
    }
    lay.block.size = {blockW / scale, blockH / scale};
    return s.layouts.emplace(std::move(key), std::move(lay)).first->second.block;
}

// The same sums as in layout(), without rasterising or caching: every call wraps the text afresh.
// A change to the size formula in one belongs in the other too.
Vec2 Text::measure(std::string_view text, const TextStyle& style, float pixelScale,
                   float maxWidth) {
    float scale = pixelScale > 0 ? pixelScale : 1.0f;
    Metrics m;
    TTF_Font* f = metricsFor(style, scale, m);
    if (!f) return {};
    int maxPx = maxWidth > 0 ? std::max(1, int(std::floor(maxWidth * scale)) - 2 * m.outline) : 0;
    std::vector<std::string> lines = wrapLines(drawable(text, f), f, maxPx);
    int widest = 0;
    for (auto& l : lines)
        widest = std::max(widest, textWidth(f, l));
    float h = lines.empty()
                  ? 0
                  : float(lines.size() - 1) * m.lineSkip + float(m.height) + float(2 * m.outline);
    return {float(widest + 2 * m.outline) / scale, h / scale};
}

// Asks the regular face only. Without a font the answer is true.
bool Text::hasGlyph(char32_t c) {
    TTF_Font* f = font(false, int(TextSize::Body), 0);
    return !f || TTF_GlyphIsProvided32(f, uint32_t(c)) != 0;
}

// Meant to run once per rendered frame, since the ages of layouts and runs are counted in these
// calls.
void Text::endFrame() {
    auto& s = ts();
    ++s.frame;
    // A sweep comes on every 30th frame, or at once when there are too many runs.
    if (s.frame % 30 != 0 && s.runs.size() <= kMaxRuns) return;
    uint64_t keep = s.runs.size() > kMaxRuns ? 2 : kKeepFrames;
    // Guards the unsigned subtraction during the first frames. At frame 120 with 90 to keep, the
    // threshold is 30 and whatever was last used in frame 29 or before goes.
    uint64_t threshold = s.frame > keep ? s.frame - keep : 0;
    // Layouts first: a layout in use keeps its runs fresh, so a stale run has only stale layouts.
    std::erase_if(s.layouts, [&](auto& kv) { return kv.second.lastUsed < threshold; });
    for (auto it = s.runs.begin(); it != s.runs.end();) {
        if (it->second.lastUsed < threshold) {
            TextureStore::remove(it->second.texture);
            it = s.runs.erase(it);
        } else {
            ++it;
        }
    }
}

// Layouts go first because they point at runs, and the faces close before TTF_Quit(). The failure
// marks are cleared too, so text used afterwards starts the fonts again.
void Text::shutdown() {
    auto& s = ts();
    s.layouts.clear();
    for (auto& [k, r] : s.runs)
        TextureStore::remove(r.texture);
    s.runs.clear();
    for (Face& face : s.faces) {
        if (face.font) TTF_CloseFont(face.font);
        face = Face{};
    }
    s.failedPaths.clear();
    if (s.ttfReady) TTF_Quit();
    s.ttfReady = false;
    s.ttfFailed = false;
}

// Opens the regular face if it is not open yet, so a failure may be logged here. The size does not
// matter, as each later use sets its own.
bool Text::fontsAvailable() {
    return font(false, 16, 0) != nullptr;
}

size_t Text::cachedRuns() {
    return ts().runs.size();
}

// Never fails: a byte that starts no valid sequence becomes U+FFFD, and decoding goes on from the
// next byte.
std::vector<char32_t> Text::decodeUtf8(std::string_view t) {
    std::vector<char32_t> out;
    out.reserve(t.size());
    size_t i = 0;
    while (i < t.size()) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        // The lead byte's high bits give the length, and 0 marks a byte that cannot lead. For あ
        // (E3 81 82), E3 >> 4 is 14, so three bytes; 3 becomes 0xC1 and then 0x3042 as six bits
        // join at a time.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        bool ok = len > 0 && i + size_t(len) <= t.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(t[i + size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                   (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a good character after a broken sequence survives: C3
            // 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// The reverse of decodeUtf8(): 0x3042 becomes E3 81 82. Values are not checked here, so they must
// be valid code points, as those from decodeUtf8() are.
std::string Text::encodeUtf8(const std::vector<char32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace eng
