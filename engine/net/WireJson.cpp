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

std::optional<Record> recordFromJson(const json& j, const std::string& className) {
    if (!j.is_object()) return std::nullopt;
    Record r(className);
    auto id = j.find("objectId");
    if (id != j.end()) {
        if (!id->is_string()) return std::nullopt;
        r.objectId = id->get<std::string>();
    }
    auto key = j.find("writeKey");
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

json errorToJson(const Error& error) {
    return {{"error", {{"code", error.code}, {"message", error.message}}}};
}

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
