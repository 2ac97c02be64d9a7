/*
 * Translates values, records and errors between their in-memory types and their JSON form. The
 * record functions build on the value functions, and base64 carries raw bytes that JSON text could
 * not hold as they are. Misshapen input does not throw in the readers: they answer none or, for an
 * error body, a generic error.
 */
#include "engine/net/WireJson.h"

#include <nlohmann/json.hpp>

namespace eng::net::wire {

using nlohmann::json;

json toJson(const Value& value) {
    switch (value.type()) {
    case Value::Type::String:
        return *value.string();
    case Value::Type::Number:
        return *value.number();
    case Value::Type::Integer:
        return *value.integer();
    case Value::Type::Bool:
        return *value.boolean();
    }
    return nullptr;
}

std::optional<Value> valueFromJson(const json& j) {
    switch (j.type()) {
    case json::value_t::string:
        return Value(j.get<std::string>());
    case json::value_t::boolean:
        return Value(j.get<bool>());
    case json::value_t::number_integer:
        return Value(j.get<int64_t>());
    // The parser types non-negative integers as unsigned, so a plain 7 arrives here. Up to
    // 9223372036854775807 the value stays an Integer; 9223372036854775808 no longer fits and
    // becomes a Number.
    case json::value_t::number_unsigned: {
        uint64_t u = j.get<uint64_t>();
        if (u <= uint64_t(INT64_MAX)) return Value(int64_t(u));
        return Value(double(u));
    }
    case json::value_t::number_float:
        return Value(j.get<double>());
    default:
        return std::nullopt;
    }
}

json recordToJson(const Record& record) {
    json fields = json::object();
    for (const auto& [name, v] : record.fields)
        fields[name] = toJson(v);
    json j = {{"fields", std::move(fields)}};
    if (record.objectId) j["objectId"] = *record.objectId;
    if (record.writeKey) j["writeKey"] = *record.writeKey;
    return j;
}

// The class name comes from the caller because the JSON does not carry it. A single unusable field
// rejects the whole record instead of being dropped silently; a missing id is accepted, but an id
// of another type is not.
std::optional<Record> recordFromJson(const json& j, const std::string& className) {
    if (!j.is_object()) return std::nullopt;
    Record r(className);
    auto id = j.find("objectId");
    if (id != j.end()) {
        if (!id->is_string()) return std::nullopt;
        r.objectId = id->get<std::string>();
    }
    auto key = j.find("writeKey");
    // Unlike the id, a write key that is not a string is passed over and the record still reads.
    if (key != j.end() && key->is_string()) r.writeKey = key->get<std::string>();
    auto fields = j.find("fields");
    if (fields == j.end() || !fields->is_object()) return std::nullopt;
    for (auto& [name, v] : fields->items()) {
        auto value = valueFromJson(v);
        if (!value) return std::nullopt;
        r.fields.emplace(name, std::move(*value));
    }
    return r;
}

namespace {
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
} // namespace

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with "=" for digits that
// have no byte behind them. "M" (0x4D) gives n = 0x4D0000, digits 19 and 16, hence "TQ==".
std::string base64Encode(const std::string& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to `uint8_t` keeps bytes from 0x80 up from being sign-extended into the higher
        // bits.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 2]));
        out.push_back(kBase64[(n >> 18) & 63]);
        out.push_back(kBase64[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kBase64[n & 63] : '=');
    }
    return out;
}

std::optional<std::string> base64Decode(const std::string& text, size_t maxBytes) {
    // Padding removes at most two bytes, so a text whose full groups exceed `maxBytes` + 2 can be
    // refused before decoding. The exact size is checked at the end: with a limit of 4, eight
    // characters pass here and may still decode to 6.
    if (text.size() % 4 != 0 || text.size() / 4 * 3 > maxBytes + 2) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        // Padding is counted only in the last group; an "=" in an earlier one is no digit and is
        // rejected by `value`.
        int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // Refuses a group such as "ab=c", where a digit follows the padding.
        if (pad == 1 && text[i + 2] == '=') return std::nullopt;
        uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            int v = k >= 4 - pad ? 0 : value(text[i + size_t(k)]);
            if (v < 0) return std::nullopt;
            n = n << 6 | uint32_t(v);
        }
        out.push_back(char(n >> 16));
        if (pad < 2) out.push_back(char(n >> 8 & 0xff));
        if (pad < 1) out.push_back(char(n & 0xff));
    }
    if (out.size() > maxBytes) return std::nullopt;
    return out;
}

json errorToJson(const Error& error) {
    return {{"error", {{"code", error.code}, {"message", error.message}}}};
}

// The service's own error is used only when it has a message; a missing code then becomes "error".
// Anything else, such as an HTML page with status 502, gives the code "http_502".
Error errorFromResponse(int status, const std::string& body) {
    auto j = json::parse(body, nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_object()) {
        const auto& e = j["error"];
        auto text = [&](const char* key) {
            auto it = e.find(key);
            return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        std::string message = text("message");
        std::string code = text("code");
        if (!message.empty()) return Error{status, code.empty() ? "error" : code, message};
    }
    return Error{status, "http_" + std::to_string(status),
                 "The online service answered with status " + std::to_string(status) + "."};
}

} // namespace eng::net::wire
