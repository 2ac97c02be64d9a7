// The JSON of the board's answers written straight into one string: no tree of values and no
// allocation per field, as the reads that are answered from memory need. Writes what
// eng::net::wire's nlohmann form reads back to the same values (keys in the same order).
#pragma once

#include "engine/net/Record.h"
#include "engine/net/Value.h"

#include <string>
#include <string_view>

namespace backend::fastjson {

/// A JSON string; control characters escaped, bytes that are not UTF-8 written as U+FFFD.
void appendString(std::string& out, std::string_view s);
/// Integers as JSON integers, numbers always with a fraction or an exponent (null when not
/// finite), strings and bools as such.
void appendValue(std::string& out, const eng::net::Value& v);
/// {"fields":{...},"objectId":...} with "writeKey" when the record carries one.
void appendRecord(std::string& out, const eng::net::Record& r);

} // namespace backend::fastjson
