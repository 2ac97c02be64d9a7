/*
 * Appends JSON text to the end of a string the caller owns. appendRecord lays out the braces and
 * commas, passing names to appendString and values to appendValue, which hands text on to
 * appendString; escaping and UTF-8 checking happen there alone. The functions keep no state and
 * don't clear `out`, so calls can follow one another to build a larger document, with the caller
 * writing the separators.
 */
#include "backend/http/JsonWriter.h"

#include "engine/core/CharConv.h"

#include <charconv>
#include <cmath>

namespace backend::fastjson {

namespace {

/// The length of the UTF-8 sequence at `s[i]`, or 0 when it is not a valid one.
size_t utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, so they are left out here and two-byte sequences
    // need no check further down.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must precede the loop, which reads up to s[i + n - 1]; a sequence cut off by the end counts
    // as invalid.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

void appendString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            // A run of plain ASCII at once.
            size_t j = i + 1;
            while (j < s.size()) {
                const unsigned char d = static_cast<unsigned char>(s[j]);
                if (d < 0x20 || d == '"' || d == '\\' || d >= 0x80) break;
                ++j;
            }
            out.append(s.data() + i, j - i);
            i = j;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
                break;
            }
            if (const size_t n = utf8Length(s, i)) {
                out.append(s.data() + i, n);
                i += n;
                // Skips the ++i below, since i already stands past the whole sequence.
                continue;
            }
            // Replaces a single byte and resumes at the next one, so a truncated E2 82 at the end
            // yields two replacement characters.
            out += "\xEF\xBF\xBD";
        }
        ++i;
    }
    out += '"';
}

void appendValue(std::string& out, const eng::net::Value& v) {
    char buf[64];
    switch (v.type()) {
    case eng::net::Value::Type::String:
        appendString(out, *v.string());
        return;
    case eng::net::Value::Type::Integer: {
        auto r = std::to_chars(buf, buf + sizeof buf, *v.integer());
        out.append(buf, r.ptr);
        return;
    }
    case eng::net::Value::Type::Bool:
        out += *v.boolean() ? "true" : "false";
        return;
    case eng::net::Value::Type::Number: {
        const double d = *v.number();
        // JSON has no notation for NaN or infinity, so they are caught before any digits are
        // written.
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        auto r = eng::toChars(buf, buf + sizeof buf, d);
        const std::string_view text(buf, size_t(r.ptr - buf));
        out += text;
        // "1500" would read back as an integer.
        if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
        return;
    }
    }
}

void appendRecord(std::string& out, const eng::net::Record& r) {
    out += "{\"fields\":{";
    bool first = true;
    for (const auto& [name, value] : r.fields) {
        if (!first) out += ',';
        first = false;
        appendString(out, name);
        out += ':';
        appendValue(out, value);
    }
    out += '}';
    // The optional members sit beside "fields", not inside it, and are left out when unset rather
    // than written as null.
    if (r.objectId) {
        out += ",\"objectId\":";
        appendString(out, *r.objectId);
    }
    if (r.writeKey) {
        out += ",\"writeKey\":";
        appendString(out, *r.writeKey);
    }
    out += '}';
}

} // namespace backend::fastjson
