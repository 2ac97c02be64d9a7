// How the ranking board writes and reads scores as text.
//
// Number patterns (a board's CustomFormat for number scores), the usual custom numeric form:
//   0   a digit, shown even when it is a leading or trailing zero
//   #   a digit, shown only when it counts
//   .   the decimal point (the first one)
//   ,   between integer digits: group thousands with ","
//   %   the number times 100, and a "%"
//   'text' or "text" or \c   literal text
// Any other character is copied. Text before the first digit and after the last one frames the
// number: "#,0m" shows 12345.6 as "12,346m", "0.00" shows 2 as "2.00". Rounding is half away from
// zero. Only the first section of a pattern (up to ';') is used.
//
// Date-time patterns (CustomFormat for time scores), applied to the zero date 0001-01-01 plus the
// score's span: yyyy yy y, MM M, dd d, HH H, hh h, mm m, ss s, f..fffffff (fractions of a second),
// F..FFFFFFF (the same without trailing zeros), tt (AM/PM), quotes and \ for literal text;
// anything else is copied. "mm:ss.ff" shows 83.25 s as "01:23.25".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ScoreFormat {
public:
    ScoreFormat() = delete;

    /// The pattern of the default date-time form.
    static constexpr const char* kDefaultDateTime = "MM/dd/yyyy HH:mm:ss";

    /// The default decimal form: the shortest text that reads back to the same number ("1500",
    /// "12.5", "1e+21").
    static std::string decimal(double value);
    /// `value` written with a number pattern (see above).
    static std::string number(double value, std::string_view pattern);
    /// The zero date plus `ticks` (100 ns each) written with a date-time pattern. A negative
    /// span is written as its length with a leading "-".
    static std::string dateTime(int64_t ticks, std::string_view pattern);

    /// The whole of `text` as a 64-bit float (finite); none otherwise.
    static std::optional<double> parseDouble(std::string_view text);
    /// The whole of `text` as a decimal integer that fits 64 / 32 bits; none otherwise.
    static std::optional<int64_t> parseInt64(std::string_view text);
    static std::optional<int32_t> parseInt32(std::string_view text);
};
