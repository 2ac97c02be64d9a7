/*
 * Keeps a table of named, typed settings that JSON overrides can change. define() must come first:
 * loading, reading and setting all refuse a key that is not in the table. loadFile() reads a
 * bounded text and passes it to loadJson(), which checks each entry against its default's type
 * before it stores any. The getters log a missing key or an unsuitable type and return an empty,
 * false or zero value.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
// The default in def stays as defined and fixes the type loadJson() accepts; value is what the
// getters read.
struct Entry {
    Settings::Definition def;
    Settings::Value value;
};
// Built on first use, so define() works even during static initialisation. The map is sorted, so
// definitions() lists settings by key.
std::map<std::string, Entry>& table() {
    static std::map<std::string, Entry> t;
    return t;
}

const Entry* lookup(const std::string& key) {
    auto it = table().find(key);
    if (it == table().end()) {
        Log::error("Settings: no setting named '" + key + "'");
        return nullptr;
    }
    return &it->second;
}
} // namespace

void Settings::define(const std::string& key, Value defaultValue, const std::string& description) {
    // Redefining also drops an override loaded earlier, so definitions belong before the settings
    // file is read.
    table()[key] = {{key, defaultValue, description}, defaultValue};
}

bool Settings::loadFile(const std::string& path, std::string* error) {
    // A settings file is small: a device (/dev/zero) or a pipe would be read for ever or wait
    // for ever, so only a regular file of bounded size is read.
    constexpr std::uintmax_t kLargest = 1 << 20;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        if (error) *error = "cannot read settings file '" + path + "'";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        if (error) *error = "settings file '" + path + "' is not a regular file";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot read settings file '" + path + "'";
        return false;
    }
    // Asking for one byte more than the limit tells a file of exactly 1 MiB, which is accepted,
    // from a larger one. A shorter file ends the read early, and gcount() gives its true length.
    std::string text(kLargest + 1, '\0');
    f.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(f.gcount()));
    if (text.size() > kLargest) {
        if (error) *error = "settings file '" + path + "' is larger than 1 MiB";
        return false;
    }
    std::string err;
    if (!loadJson(text, &err)) {
        if (error) *error = path + ": " + err;
        return false;
    }
    return true;
}

bool Settings::loadJson(const std::string& text, std::string* error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "settings must be one JSON object";
        return false;
    }
    // Values are collected here and stored only after the whole object has passed, so an error in
    // the last entry leaves the earlier ones unapplied too.
    std::map<std::string, Value> parsed;
    for (auto& item : j.items()) {
        // Named copies: clang 14 cannot capture a structured binding in the lambda below.
        const std::string key = item.key();
        const nlohmann::json& v = item.value();
        auto it = table().find(key);
        if (it == table().end()) {
            if (error) *error = "unknown setting '" + key + "'";
            return false;
        }
        // The type comes from the default, not from the current value, which set() may have
        // replaced with another type.
        const Value& d = it->second.def.defaultValue;
        // A structured binding cannot be captured by every compiler the game builds with.
        const std::string& name = key;
        auto wrong = [&](const char* want) {
            if (error) *error = "setting '" + name + "' must be " + want;
            return false;
        };
        if (std::holds_alternative<bool>(d)) {
            if (!v.is_boolean()) return wrong("true or false");
            parsed[key] = v.get<bool>();
        } else if (std::holds_alternative<int64_t>(d)) {
            // Above the int64 range the parser keeps an unsigned value, which would wrap.
            if (!v.is_number_integer() ||
                (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)))
                return wrong("a whole number");
            // A number written as 3.0 is not an integer to the parser and is refused here, while a
            // plain 3 is accepted for a double setting and becomes 3.0.
            parsed[key] = v.get<int64_t>();
        } else if (std::holds_alternative<double>(d)) {
            if (!v.is_number()) return wrong("a number");
            parsed[key] = v.get<double>();
        } else {
            if (!v.is_string()) return wrong("a string");
            parsed[key] = v.get<std::string>();
        }
    }
    for (auto& [k, v] : parsed)
        table()[k].value = v;
    return true;
}

std::string Settings::getString(const std::string& key) {
    const Entry* e = lookup(key);
    if (!e) return {};
    if (auto* s = std::get_if<std::string>(&e->value)) return *s;
    Log::error("Settings: '" + key + "' is not a string");
    return {};
}

bool Settings::getBool(const std::string& key) {
    const Entry* e = lookup(key);
    if (!e) return false;
    if (auto* b = std::get_if<bool>(&e->value)) return *b;
    Log::error("Settings: '" + key + "' is not a boolean");
    return false;
}

int64_t Settings::getInt(const std::string& key) {
    const Entry* e = lookup(key);
    if (!e) return 0;
    if (auto* i = std::get_if<int64_t>(&e->value)) return *i;
    // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = std::get_if<double>(&e->value)) return int64_t(*d);
    Log::error("Settings: '" + key + "' is not a number");
    return 0;
}

double Settings::getDouble(const std::string& key) {
    const Entry* e = lookup(key);
    if (!e) return 0;
    if (auto* d = std::get_if<double>(&e->value)) return *d;
    // A whole number is converted without an error, so callers may read either numeric type as a
    // double.
    if (auto* i = std::get_if<int64_t>(&e->value)) return double(*i);
    Log::error("Settings: '" + key + "' is not a number");
    return 0;
}

void Settings::set(const std::string& key, Value v) {
    auto it = table().find(key);
    if (it == table().end()) {
        Log::error("Settings: no setting named '" + key + "'");
        return;
    }
    it->second.value = std::move(v);
}

std::vector<Settings::Definition> Settings::definitions() {
    std::vector<Definition> out;
    for (auto& [k, e] : table())
        out.push_back(e.def);
    return out;
}

// Strings come out with quotes and escapes, so the result can be pasted into a settings file as it
// is.
std::string Settings::format(const Value& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x).dump(); }, v);
}

// Overrides from files and from set() are both lost; the definitions stay.
void Settings::resetToDefaults() {
    for (auto& [k, e] : table())
        e.value = e.def.defaultValue;
}

} // namespace eng
