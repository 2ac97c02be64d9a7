/*
 * Turns numbers and tick counts into text by pattern, and reads numbers back from text. A number
 * pattern is first parsed into a NumberPattern, and the value is then rounded, printed and trimmed
 * to fit it. A date-time pattern is walked directly, one run of equal letters at a time. Both
 * walks hand whatever is not a placeholder to takeLiteral, which moves the index itself. The parse
 * functions give a value only when the whole text was used. No state is kept between calls.
 */
#include "game/online/ScoreFormat.h"

#include "engine/core/CharConv.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace {

// ---- Number patterns -----------------------------------------------------------------------

struct NumberPattern {
    // Literal text before the first digit placeholder and after the last one.
    std::string prefix, suffix;
    int minInteger = 0;  // '0's before the point
    int minFraction = 0; // '0's after the point, up to the last one
    int maxFraction = 0; // placeholders after the point
    bool group = false;
    bool percent = false;
};

// Appends the literal at `i` (quoted run, escaped character or plain character) to `out` and
// moves `i` past it.
void takeLiteral(std::string_view p, size_t& i, std::string& out) {
    char c = p[i];
    if (c == '\'' || c == '"') {
        // An unclosed quote takes the rest of the pattern. The index may then end one past the
        // size, so callers must loop on i < size, not on equality.
        size_t end = p.find(c, i + 1);
        if (end == std::string_view::npos) end = p.size();
        out.append(p.substr(i + 1, end - i - 1));
        i = end + 1;
        return;
    }
    // A backslash that ends the pattern has nothing to escape and is copied as itself.
    if (c == '\\' && i + 1 < p.size()) {
        out.push_back(p[i + 1]);
        i += 2;
        return;
    }
    out.push_back(c);
    ++i;
}

// Splits a pattern into its frame and digit counts: "#,0.0#" gives group, minInteger 1,
// minFraction 1 and maxFraction 2.
NumberPattern parseNumberPattern(std::string_view p) {
    if (auto semi = p.find(';'); semi != std::string_view::npos) p = p.substr(0, semi);
    NumberPattern n;
    bool inDigits = false, afterDigits = false, fraction = false;
    int fracPlaces = 0;
    size_t i = 0;
    while (i < p.size()) {
        char c = p[i];
        bool digit = c == '0' || c == '#';
        // A comma counts as grouping only once the digits have begun; before that it is literal
        // text.
        bool structural = digit || c == '.' || (c == ',' && inDigits && !afterDigits);
        if (structural && !afterDigits) {
            inDigits = true;
            if (c == '.') {
                fraction = true;
            } else if (c == ',') {
                if (!fraction) n.group = true;
            } else if (fraction) {
                ++fracPlaces;
                // The place of the last '0' wins, so a '#' before it is forced too: "0.#0" always
                // shows two places.
                if (c == '0') n.minFraction = fracPlaces;
            } else if (c == '0') {
                ++n.minInteger;
            }
            ++i;
            continue;
        }
        // The sign is noted and still copied as a literal below. A quoted or escaped '%' is
        // swallowed by takeLiteral and does not scale the number.
        if (c == '%') n.percent = true;
        // The first literal after the digits closes them for good: in "0m0" the second '0' is
        // plain suffix text.
        if (inDigits) afterDigits = true;
        takeLiteral(p, i, inDigits ? n.suffix : n.prefix);
    }
    n.maxFraction = fracPlaces;
    return n;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = int(digits.size());
    for (int k = 0; k < n; ++k) {
        // A comma goes where the digits left are a multiple of three: "12346" has three left at k
        // = 2, giving "12,346". Expects bare digits without a sign.
        if (k > 0 && (n - k) % 3 == 0) out.push_back(',');
        out.push_back(digits[size_t(k)]);
    }
    return out;
}

// ---- Dates ---------------------------------------------------------------------------------

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysTo1970 = 719162;

struct Civil {
    int64_t year;
    int month, day;
};

// Howard Hinnant's days-to-civil: `z` days since 1970-01-01.
Civil civilFromDays(int64_t z) {
    // Counts from 0000-03-01 instead, so that a leap day is the last day of its year. Day zero of
    // the scores, z = -719162, becomes 306: era 0, yoe 0, doy 306, mp 10, hence day 1, month 1
    // and, by the January and February carry, year 1.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {y + (m <= 2 ? 1 : 0), m, d};
}

// Pads on the left and never cuts: width 2 makes 7 "07" but leaves 123 as it is. Expects v not to
// be negative, as the zeros would land before the sign.
std::string padded(int64_t v, int width) {
    std::string s = std::to_string(v);
    if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), '0');
    return s;
}

} // namespace

std::string ScoreFormat::decimal(double value) {
    char buf[64];
    auto r = eng::toChars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string ScoreFormat::number(double value, std::string_view pattern) {
    // NaN and the infinities have no digits to lay out, so they skip the pattern.
    if (!std::isfinite(value)) return decimal(value);
    NumberPattern p = parseNumberPattern(pattern);
    // Scaled before rounding, so the places shown are those of the percentage: 0.125 with "0%"
    // becomes 12.5 and then "13%".
    if (p.percent) value *= 100;
    bool negative = value < 0;
    double mag = std::fabs(value);
    // Half away from zero at the last place the pattern shows.
    double scale = std::pow(10.0, p.maxFraction);
    // Working on the magnitude is what makes halves go away from zero: -2.5 with "0" rounds 2.5 to
    // 3 and shows "-3".
    double rounded = std::floor(mag * scale + 0.5) / scale;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", p.maxFraction, rounded);
    std::string text = buf;
    std::string intPart = text, fracPart;
    if (auto dot = text.find('.'); dot != std::string::npos) {
        intPart = text.substr(0, dot);
        fracPart = text.substr(dot + 1);
    }
    while (intPart.size() > 1 && intPart[0] == '0')
        intPart.erase(0, 1);
    // A lone zero is dropped so that minInteger alone decides whether it shows: 0.5 is ".5" with
    // "#.0" and "0.5" with "0.0".
    if (intPart == "0") intPart.clear();
    if (int(intPart.size()) < p.minInteger)
        intPart.insert(0, size_t(p.minInteger - int(intPart.size())), '0');
    // Removes only the optional zeros: 2.5 with "0.0##" is printed as "2.500" and cut back to
    // "2.5".
    while (int(fracPart.size()) > p.minFraction && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // Grouped after the zero padding, so padded zeros get commas too: 12 with "0,000" shows
    // "0,012".
    if (p.group) intPart = groupThousands(intPart);
    std::string body = intPart;
    if (!fracPart.empty()) body += "." + fracPart;
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap in std::string's copy of a one-character literal that cannot
// happen (a false -Wrestrict, GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Zero with only '#' placeholders leaves no digits at all.
    if (body.empty()) body = "0";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // A value that rounds to zero loses its sign: -0.4 with "0" shows "0", not "-0".
    bool zero = rounded == 0;
    return p.prefix + (negative && !zero ? "-" : "") + body + p.suffix;
}

std::string ScoreFormat::dateTime(int64_t ticks, std::string_view pattern) {
    std::string sign;
    if (ticks < 0) {
        sign = "-";
        // The smallest int64_t has no positive counterpart, so it is written as the largest one, a
        // single tick shorter.
        ticks = ticks == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                             : -ticks;
    }
    const int64_t days = ticks / kTicksPerDay;
    const int64_t inDay = ticks % kTicksPerDay;
    const Civil date = civilFromDays(days - kDaysTo1970);
    const int64_t hour = inDay / (3600 * kTicksPerSecond);
    const int64_t minute = inDay / (60 * kTicksPerSecond) % 60;
    const int64_t second = inDay / kTicksPerSecond % 60;
    const int64_t fraction = inDay % kTicksPerSecond; // 7 digits

    std::string out = sign;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
        case 'y':
            // One or two letters show the year within its century, longer runs the full year: year
            // 1 is "01" with "yy" and "0001" with "yyyy".
            out += run <= 2 ? padded(date.year % 100, int(run)) : padded(date.year, int(run));
            break;
        case 'M':
            out += padded(date.month, run >= 2 ? 2 : 1);
            break;
        case 'd':
            out += padded(date.day, run >= 2 ? 2 : 1);
            break;
        case 'H':
            out += padded(hour, run >= 2 ? 2 : 1);
            break;
        case 'h':
            // The 12-hour clock has no hour 0: both 0 and 12 show as 12, and 13 as 1.
            out += padded(hour % 12 == 0 ? 12 : hour % 12, run >= 2 ? 2 : 1);
            break;
        case 'm':
            out += padded(minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += padded(second, run >= 2 ? 2 : 1);
            break;
        case 't':
            out += hour < 12 ? (run >= 2 ? "AM" : "A") : (run >= 2 ? "PM" : "P");
            break;
        case 'f':
        case 'F': {
            size_t places = std::min<size_t>(run, 7);
            // The fraction is cut, not rounded: 1234567 ticks with "ff" give "12". Padding to
            // seven digits first keeps leading zeros, and runs beyond seven add nothing.
            std::string digits = padded(fraction, 7).substr(0, places);
            if (c == 'F')
                while (!digits.empty() && digits.back() == '0')
                    digits.pop_back();
            // "ss.FF" of a whole second drops the point with the digits.
            if (c == 'F' && digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
            out += digits;
            break;
        }
        default:
            takeLiteral(pattern, i, out);
            // takeLiteral has already moved i, so the shared step by run must be skipped.
            continue;
        }
        i += run;
    }
    return out;
}

std::optional<double> ScoreFormat::parseDouble(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto r = eng::fromChars(text.data(), end, v);
    // The end check refuses trailing text such as "12.5m", and isfinite refuses infinities and
    // NaN.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int64_t> ScoreFormat::parseInt64(std::string_view text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // std::from_chars accepts a leading '-' but no '+' or blanks, and reports a value that does
    // not fit as an error.
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

std::optional<int32_t> ScoreFormat::parseInt32(std::string_view text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // The range is that of int32_t: "2147483648" gives none here, though parseInt64 reads it.
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}
