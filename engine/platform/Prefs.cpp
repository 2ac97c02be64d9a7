#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include "engine/platform/FileArea.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

// A preferences file holds a few short ids and switches; anything near this size is not ours.
constexpr size_t kMaxFileBytes = size_t(4) << 20;

struct Store {
    bool loaded = false;
    std::string path;
    std::map<std::string, std::string> values;
    // The file exists but could not be read: writing now would destroy what it holds.
    bool readFailed = false;
};

Store& store() {
    static Store s;
    return s;
}

// True when the damaged file is out of the way; otherwise it must not be written over.
bool setAside(const std::string& path, const std::string& reason) {
    std::string aside, error;
    if (FileArea::keepAside(path, &aside, &error)) {
        Log::error("Prefs: '" + path + "' is damaged (" + reason +
                   "); starting with empty preferences, the damaged file is kept as '" + aside +
                   "'");
        return true;
    }
    Log::error("Prefs: '" + path + "' is damaged (" + reason + ") and " + error +
               "; preferences are not saved until it can be read");
    return false;
}

bool parse(const std::vector<uint8_t>& bytes, std::map<std::string, std::string>& out,
           std::string& reason) {
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) {
        reason = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            reason = "the value of '" + key + "' is not a string";
            return false;
        }
        out[key] = value.get<std::string>();
    }
    return true;
}

// Loads the file of the current data folder, once per folder.
Store& ensureLoaded() {
    Store& s = store();
    const std::string path = Prefs::filePath();
    if (s.loaded && s.path == path) return s;
    s = Store{};
    s.loaded = true;
    s.path = path;
    if (!FileArea::exists(path)) return s;

    std::vector<uint8_t> bytes;
    std::string error;
    if (!FileArea::readAll(path, bytes, &error, kMaxFileBytes)) {
        s.readFailed = true;
        Log::error("Prefs: " + error + "; preferences are not saved until it can be read");
        return s;
    }
    std::map<std::string, std::string> values;
    std::string reason;
    if (!parse(bytes, values, reason)) {
        if (!setAside(path, reason)) s.readFailed = true;
        return s;
    }
    s.values = std::move(values);
    return s;
}

bool writeOut(Store& s, const std::map<std::string, std::string>& values) {
    if (s.readFailed) {
        Log::error("Prefs: not saved: '" + s.path + "' could not be read earlier");
        return false;
    }
    std::string text;
    try {
        text = nlohmann::json(values).dump(1, '\t');
    } catch (const nlohmann::json::exception& e) {
        Log::error(std::string("Prefs: not saved: ") + e.what());
        return false;
    }
    text += '\n';
    std::string error;
    if (!FileArea::writeAtomic(s.path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                               &error)) {
        Log::error("Prefs: not saved: " + error);
        return false;
    }
    s.values = values;
    return true;
}

} // namespace

std::string Prefs::filePath() {
    return FileArea::path(kFileName);
}

std::optional<std::string> Prefs::getString(const std::string& key) {
    const Store& s = ensureLoaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    return it->second;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) {
    return getString(key).value_or(fallback);
}

bool Prefs::has(const std::string& key) {
    return getString(key).has_value();
}

bool Prefs::setString(const std::string& key, const std::string& value) {
    Store& s = ensureLoaded();
    // Every write is flushed to disk; one that would store what is there already is skipped.
    if (auto it = s.values.find(key); it != s.values.end() && it->second == value) return true;
    auto values = s.values;
    values[key] = value;
    return writeOut(s, values);
}

bool Prefs::deleteKey(const std::string& key) {
    Store& s = ensureLoaded();
    if (!s.values.count(key)) return true;
    auto values = s.values;
    values.erase(key);
    return writeOut(s, values);
}

bool Prefs::deleteAll() {
    Store& s = ensureLoaded();
    std::string error;
    if (!FileArea::remove(s.path, &error)) {
        Log::error("Prefs: cannot delete all: " + error);
        return false;
    }
    s.values.clear();
    // The unreadable file is gone, so nothing is left that a write could destroy.
    s.readFailed = false;
    return true;
}

void Prefs::reload() {
    store() = Store{};
}

} // namespace eng
