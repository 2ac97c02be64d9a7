/*
 * Turns script text into a list of events sorted by frame, and single events back into text.
 * parse() takes one line at a time: comment lines may supply the seed, the end frame and header
 * values, while other lines are split by nextToken() into a frame number, an event word and its
 * arguments. The first bad line ends the parse, so a caller gets a complete script or none. load()
 * hands a file's contents to parse(), and format() writes the same syntax.
 */
#include "engine/platform/InputScript.h"

#include "engine/core/CharConv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

// Splits off the next token: a word, or a double-quoted string with \" and \\ escapes.
bool nextToken(std::string_view& s, std::string& out, std::string* err) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    s.remove_prefix(i);
    out.clear();
    // Nothing left on the line: false with err untouched. An unterminated quote also returns false
    // but sets err, and callers use that difference to choose their message.
    if (s.empty()) return false;
    if (s[0] == '"') {
        size_t j = 1;
        for (; j < s.size(); ++j) {
            // A backslash makes the next character literal, whichever it is, so an escaped quote
            // doesn't end the name. As the last character of the line it is kept as it is, and the
            // name then fails as unterminated.
            if (s[j] == '\\' && j + 1 < s.size()) {
                out.push_back(s[++j]);
            } else if (s[j] == '"') {
                break;
            } else {
                out.push_back(s[j]);
            }
        }
        if (j >= s.size()) {
            if (err) *err = "unterminated quoted name";
            return false;
        }
        s.remove_prefix(j + 1);
        return true;
    }
    size_t j = 0;
    // Only a blank ends an unquoted word, so a '#' inside it belongs to the word: "a#b" is one
    // name.
    while (j < s.size() && s[j] != ' ' && s[j] != '\t')
        ++j;
    out = std::string(s.substr(0, j));
    s.remove_prefix(j);
    return true;
}

template <class T> bool parseNumber(const std::string& t, T& v) {
    // The whole token must be the number: for "12x" the conversion stops at the x and the pointer
    // test fails. A value too large for T fails through r.ec.
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool parseFloat(const std::string& t, float& v) {
    auto r = eng::fromChars(t.data(), t.data() + t.size(), v);
    // The last test keeps infinities and NaN out of drag distances, whatever the conversion
    // accepts.
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

// An empty name must become a pair of quotes, or the next argument would be read as the name.
// Backslashes are escaped only inside quotes, because nextToken() takes them literally in a plain
// word.
std::string quoteIfNeeded(const std::string& name) {
    // A carriage return is quoted too: at the end of a line it would be read as the line end.
    if (!name.empty() && name.find_first_of(" \t\"#\r") == std::string::npos) return name;
    std::string q = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') q.push_back('\\');
        q.push_back(c);
    }
    return q + "\"";
}

// Shortest text that reads back as the same float, so a replayed drag ends where it ended.
std::string formatFloat(float v) {
    char buf[32];
    auto r = eng::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string_view s(raw);
        size_t first = s.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        s.remove_prefix(first);
        if (s[0] == '#') {
            std::string_view c = s.substr(1);
            size_t p = c.find_first_not_of(" \t");
            // Each word passed in ends with a blank, so "seeds 42" doesn't match "seed ". For "#
            // seed 42", p is 1 and num becomes "42". A number that doesn't parse leaves the
            // earlier value in place, and a later valid line replaces it.
            auto number = [&](std::string_view word, auto& out) {
                if (p == std::string_view::npos || !c.substr(p).starts_with(word)) return;
                std::string num(c.substr(p + word.size()));
                while (!num.empty() && (num.back() == ' ' || num.back() == '\t'))
                    num.pop_back();
                std::remove_reference_t<decltype(*out)> v{};
                if (parseNumber(num, v)) out = v;
            };
            number("seed ", script.seed_);
            number("end ", script.endFrame_);
            // "# word value" before the first event: the recording's set-up.
            if (p != std::string_view::npos && script.events_.empty()) {
                std::string_view kv = c.substr(p);
                size_t end = kv.find_first_of(" \t");
                std::string key(kv.substr(0, end));
                bool word = !key.empty() && std::all_of(key.begin(), key.end(), [](char ch) {
                    return (ch >= 'a' && ch <= 'z') || ch == '-';
                });
                // The first value for a key wins, unlike seed and end above. A lone word has no
                // value and is skipped; "# setup demo" stores "demo" under "setup".
                if (word && end != std::string_view::npos && !script.header_.count(key)) {
                    std::string value(kv.substr(end));
                    size_t a = value.find_first_not_of(" \t");
                    size_t b = value.find_last_not_of(" \t");
                    if (a != std::string::npos) script.header_[key] = value.substr(a, b - a + 1);
                }
            }
            continue;
        }
        std::string tok, err;
        ScriptEvent e;
        e.line = lineNo;
        if (!nextToken(s, tok, &err)) return fail(err.empty() ? "missing frame number" : err);
        // Frames start at 0; lastFrame() uses -1 to mean an empty script.
        if (!parseNumber(tok, e.frame) || e.frame < 0)
            return fail("'" + tok + "' is not a frame number");
        if (!nextToken(s, tok, &err)) return fail("missing event after the frame number");
        auto needName = [&]() -> bool { return nextToken(s, e.name, &err); };
        if (tok == "key") {
            if (!nextToken(s, tok, &err)) return fail("key needs a key name, for example N");
            e.kind = ScriptEvent::Kind::Key;
            auto key = Input::keyFromName(tok);
            if (!key) return fail("unknown key '" + tok + "' (names like N, SPACE, LEFT, F11, 0)");
            e.key = *key;
        } else if (tok == "pad") {
            if (!nextToken(s, tok, &err)) return fail("pad needs a button name, for example A");
            e.kind = ScriptEvent::Kind::Pad;
            auto b = Input::padFromName(tok);
            if (!b) return fail("unknown pad button '" + tok + "' (A, B, X, Y, START, UP, ...)");
            e.pad = *b;
        } else if (tok == "tap") {
            e.kind = ScriptEvent::Kind::Tap;
            if (!needName()) return fail(err.empty() ? "tap needs an object name" : err);
        } else if (tok == "drag") {
            e.kind = ScriptEvent::Kind::Drag;
            if (!needName()) return fail(err.empty() ? "drag needs an object name" : err);
            std::string dx, dy, fr;
            if (!nextToken(s, dx, &err) || !nextToken(s, dy, &err) || !nextToken(s, fr, &err))
                return fail("drag needs OBJECTNAME DX DY FRAMES");
            if (!parseFloat(dx, e.delta.x) || !parseFloat(dy, e.delta.y))
                return fail("drag distance must be numbers");
            if (!parseNumber(fr, e.frames) || e.frames < 0)
                return fail("drag FRAMES must be a whole number >= 0");
        } else if (tok == "wheel") {
            e.kind = ScriptEvent::Kind::Wheel;
            if (!needName()) return fail(err.empty() ? "wheel needs an object name" : err);
            std::string n;
            if (!nextToken(s, n, &err) || !parseNumber(n, e.notches) || e.notches == 0)
                return fail("wheel needs OBJECTNAME NOTCHES (a whole number, not 0)");
        } else if (tok == "background") {
            e.kind = ScriptEvent::Kind::Background;
        } else if (tok == "foreground") {
            e.kind = ScriptEvent::Kind::Foreground;
        } else if (tok == "text") {
            e.kind = ScriptEvent::Kind::Text;
            if (!needName()) return fail(err.empty() ? "text needs an object name" : err);
            // The text is the raw rest of the line after its leading blanks, so quotes and '#'
            // belong to it. Emptying s afterwards keeps the trailing check from rejecting it. No
            // text at all gives an empty string, not an error.
            size_t p = s.find_first_not_of(" \t");
            e.text = p == std::string_view::npos ? std::string() : std::string(s.substr(p));
            s = {};
        } else {
            return fail("unknown event '" + tok + "'");
        }
        // Only a comment may follow.
        size_t rest = s.find_first_not_of(" \t");
        // "5 key N # jump" passes, while "5 key N M" fails on the M.
        if (rest != std::string_view::npos && s[rest] != '#')
            return fail("unexpected '" + std::string(s.substr(rest)) + "'");
        script.events_.push_back(std::move(e));
    }
    // Lines may stand in any frame order. The sort must be stable so that events of the same frame
    // keep their file order, and lastFrame() relies on the latest event being at the back.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot read input script '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file inserts nothing and sets only the stream's fail state; str() is then empty and
    // parse() returns a script without events.
    ss << f.rdbuf();
    return parse(ss.str(), error);
}

int64_t InputScript::lastFrame() const {
    return events_.empty() ? -1 : events_.back().frame;
}

std::string InputScript::format(const ScriptEvent& e) {
    std::string f = std::to_string(e.frame) + " ";
    switch (e.kind) {
    case ScriptEvent::Kind::Key:
        return f + "key " + Input::keyName(e.key);
    case ScriptEvent::Kind::Pad:
        return f + "pad " + Input::padName(e.pad);
    case ScriptEvent::Kind::Tap:
        return f + "tap " + quoteIfNeeded(e.name);
    case ScriptEvent::Kind::Drag:
        return f + "drag " + quoteIfNeeded(e.name) + " " + formatFloat(e.delta.x) + " " +
               formatFloat(e.delta.y) + " " + std::to_string(e.frames);
    case ScriptEvent::Kind::Wheel:
        return f + "wheel " + quoteIfNeeded(e.name) + " " + std::to_string(e.notches);
    case ScriptEvent::Kind::Background:
        return f + "background";
    case ScriptEvent::Kind::Foreground:
        return f + "foreground";
    case ScriptEvent::Kind::Text:
        return f + "text " + quoteIfNeeded(e.name) + " " + e.text;
    }
    // Reached only if kind holds a value outside the enum. Without a default case, compilers can
    // warn when a new kind isn't handled above.
    return f;
}

} // namespace eng
