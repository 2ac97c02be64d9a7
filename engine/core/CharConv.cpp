/*
 * Converts floating-point numbers to and from text, handing the work to std::to_chars and
 * std::from_chars where the library has them. On libc++, shortest() and parse() stand in, built on
 * snprintf and on strtod or strtof, and report through the same result structs.
 */
#include "engine/core/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// libstdc++ 11+ has the floating-point overloads; libc++ gained them after the version the web
// build's toolchain ships.
#if defined(_LIBCPP_VERSION)
#define PARTYLINE_FLOAT_CHARCONV 0
#else
#define PARTYLINE_FLOAT_CHARCONV 1
#endif

namespace eng {
namespace {

#if !PARTYLINE_FLOAT_CHARCONV
// Tries 1 to 17 significant digits and keeps the first text that `read` turns back into the same
// value: 0.25 fails as 0.2 and passes as 0.25. Seventeen digits are enough for any double.
template <typename T>
std::to_chars_result shortest(char* first, char* last, T value, double (*read)(const char*)) {
    char buf[64];
    int n = 0;
    // NaN compares unequal even to itself, so the round-trip test below could not match it.
    if (std::isnan(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
    } else {
        for (int precision = 1; precision <= 17; ++precision) {
            n = std::snprintf(buf, sizeof buf, "%.*g", precision, double(value));
            if (T(read(buf)) == value) break;
        }
    }
    // Nothing is written unless the whole text fits, and the output gets no terminating zero.
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, std::errc()};
}

double readDouble(const char* s) {
    return std::strtod(s, nullptr);
}
// Rounds straight to float, as parse() does for a float, so digits are tested at the precision
// they will be read with.
double readFloat(const char* s) {
    return double(std::strtof(s, nullptr));
}

template <typename T> std::from_chars_result parse(const char* first, const char* last, T& value) {
    // strtod takes what from_chars refuses: leading blanks, a '+', hexadecimal.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, std::errc::invalid_argument};
    // strtod needs a terminated string, which the caller's range need not be.
    std::string text(first, last);
    // Cutting at the x turns 0x1F into 0, so reading stops after the zero.
    if (text.find_first_of("xX") != std::string::npos) {
        const size_t cut = text.find_first_of("xX");
        text.resize(cut);
        if (text.empty()) return {first, std::errc::invalid_argument};
    }
    errno = 0;
    char* end = nullptr;
    T v;
    if constexpr (sizeof(T) == sizeof(float))
        v = std::strtof(text.c_str(), &end);
    else
        v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // On every error path `value` keeps what the caller had in it.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}
#endif

} // namespace

std::to_chars_result toChars(char* first, char* last, double value) {
#if PARTYLINE_FLOAT_CHARCONV
    return std::to_chars(first, last, value);
#else
    return shortest(first, last, value, readDouble);
#endif
}

std::to_chars_result toChars(char* first, char* last, float value) {
#if PARTYLINE_FLOAT_CHARCONV
    return std::to_chars(first, last, value);
#else
    return shortest(first, last, value, readFloat);
#endif
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#if PARTYLINE_FLOAT_CHARCONV
    return std::from_chars(first, last, value);
#else
    return parse(first, last, value);
#endif
}

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
#if PARTYLINE_FLOAT_CHARCONV
    return std::from_chars(first, last, value);
#else
    return parse(first, last, value);
#endif
}

} // namespace eng
