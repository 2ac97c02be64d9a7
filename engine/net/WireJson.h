// The JSON wire form of values, records and errors, shared by the HTTP client and the service.
// Only .cpp files include this header (it names nlohmann::json); game code never needs it.
#pragma once

#include "engine/net/Record.h"
#include "engine/net/Result.h"
#include "engine/net/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace eng::net::wire {

inline constexpr const char* kAppKeyHeader = "X-Partyline-App-Key";
inline constexpr const char* kSessionHeader = "X-Partyline-Session";
inline constexpr const char* kWriteKeyHeader = "X-Partyline-Write-Key";

/// Strings as JSON strings, numbers as JSON floats (always written with a fraction or exponent,
/// so they read back as numbers), integers as JSON integers, bools as JSON bools.
nlohmann::json toJson(const Value& value);
/// None for null, objects and arrays. Integers beyond the 64-bit range read as numbers.
std::optional<Value> valueFromJson(const nlohmann::json& j);

/// {"objectId": id, "fields": {...}} with "writeKey" when the record carries one.
nlohmann::json recordToJson(const Record& record);
/// Longest replay a save may carry, in bytes before base64.
constexpr size_t kMaxReplayBytes = 256 * 1024;
/// Standard base64 with padding (the "replay" member of a save).
std::string base64Encode(const std::string& bytes);
/// nullopt when `text` is not padded standard base64 or decodes to more than `maxBytes`.
std::optional<std::string> base64Decode(const std::string& text, size_t maxBytes);
/// None when `j` does not have that shape or a field value is not a value.
std::optional<Record> recordFromJson(const nlohmann::json& j, const std::string& className);

/// {"error": {"code": ..., "message": ...}}
nlohmann::json errorToJson(const Error& error);
/// The service's error from a non-2xx answer; a body that is not our error form gives a
/// generic message naming the status.
Error errorFromResponse(int status, const std::string& body);

} // namespace eng::net::wire
