// Deployment settings: web addresses, the online service's address and key, ad unit ids, font
// paths, debug switches. Each setting is defined once with a default and a description; a JSON
// file (--settings, or settings.json in the data folder) overrides any of them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Settings {
public:
    using Value = std::variant<bool, int64_t, double, std::string>;

    struct Definition {
        std::string key;
        Value defaultValue;
        std::string description;
    };

    /// Defines a setting (content and apps do this at start-up). Redefining replaces it.
    static void define(const std::string& key, Value defaultValue, const std::string& description);
    /// Reads a JSON object of overrides. Unknown keys and values of the wrong type are errors:
    /// returns false with a message naming the key; nothing is changed then.
    static bool loadFile(const std::string& path, std::string* error);
    static bool loadJson(const std::string& json, std::string* error);

    static std::string getString(const std::string& key);
    static bool getBool(const std::string& key);
    static int64_t getInt(const std::string& key);
    static double getDouble(const std::string& key);
    /// Overrides one value at run time (tests).
    static void set(const std::string& key, Value v);

    static std::vector<Definition> definitions();
    /// A value as it is written in a settings file (JSON).
    static std::string format(const Value& v);
    /// Back to the defaults (tests).
    static void resetToDefaults();
};

} // namespace eng
