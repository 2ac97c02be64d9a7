// libFuzzer target for the settings file (--settings, settings.json in the data folder): any
// bytes through the JSON reader over one setting of each kind. A file that is refused changes
// nothing; one that is taken leaves every setting of its own kind, and the values it set read
// back the same when written out and read again.
#include "engine/platform/Settings.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzzsupport::check;

using Value = eng::Settings::Value;

void defineAll() {
    eng::Settings::define("fuzz.flag", false, "a switch");
    eng::Settings::define("fuzz.count", int64_t(10), "a whole number");
    eng::Settings::define("fuzz.seconds", 1.5, "a number");
    eng::Settings::define("fuzz.address", std::string("http://127.0.0.1:1"), "a text");
}

std::vector<Value> snapshot() {
    return {eng::Settings::getBool("fuzz.flag"), eng::Settings::getInt("fuzz.count"),
            eng::Settings::getDouble("fuzz.seconds"), eng::Settings::getString("fuzz.address")};
}

bool same(const std::vector<Value>& a, const std::vector<Value>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].index() != b[i].index()) return false;
        if (auto* x = std::get_if<double>(&a[i])) {
            double y = std::get<double>(b[i]);
            if (!(*x == y || (std::isnan(*x) && std::isnan(y)))) return false;
        } else if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool defined = [] {
        defineAll();
        return true;
    }();
    (void)defined;
    fuzzsupport::quietLog();
    eng::Settings::resetToDefaults();
    const std::vector<Value> before = snapshot();

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!eng::Settings::loadJson(text, &error)) {
        check(!error.empty());
        check(same(snapshot(), before));
        return 0;
    }
    const std::vector<Value> after = snapshot();
    // Reading never logs a type mismatch: every value kept the kind of its definition.
    check(eng::Log::entries().empty());

    // Written out as a settings file and read again, the values stay as they are.
    const char* keys[] = {"fuzz.flag", "fuzz.count", "fuzz.seconds", "fuzz.address"};
    std::string file = "{";
    for (size_t i = 0; i < after.size(); ++i) {
        if (auto* d = std::get_if<double>(&after[i]); d && !std::isfinite(*d)) continue;
        if (file.size() > 1) file += ",";
        file += "\"" + std::string(keys[i]) + "\":" + eng::Settings::format(after[i]);
    }
    file += "}";
    eng::Settings::resetToDefaults();
    check(eng::Settings::loadJson(file, &error));
    check(same(snapshot(), after) || !std::isfinite(std::get<double>(after[2])));
    return 0;
}
