// Text <-> floating-point conversions with std::to_chars / std::from_chars semantics (shortest
// text that reads back to the same value; no locale, no leading blanks or '+', no hex), also on
// standard libraries that lack the floating-point overloads (the web build's libc++).
#pragma once

#include <charconv>
#include <system_error>

namespace eng {

std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

} // namespace eng
