// Device services the game asks of the phone or desktop it runs on: a short vibration, opening
// a web address in the browser and the languages the user prefers. The platform layer installs the
// real services at start-up; until then (and in tests and headless runs) the device reports that it
// cannot vibrate and opens nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// The services a platform backend provides. An empty member keeps the default behaviour.
struct DeviceServices {
    std::function<bool()> vibrationSupported;
    std::function<void()> vibrate;
    std::function<bool(const std::string& url)> openUrl;
    /// The user's languages, most preferred first, as language codes ("ja", "en-US").
    std::function<std::vector<std::string>()> preferredLanguages;
};

class Device {
public:
    /// True when the device can vibrate.
    static bool vibrationSupported();
    /// Triggers the device's standard vibration once; does nothing without vibration support.
    static void vibrate();
    /// Hands `url` to the system browser. False when no browser could be asked.
    static bool openUrl(const std::string& url);
    /// The user's languages, most preferred first ("ja", "en-US"); an empty list when the system
    /// names none. Nothing when the platform cannot tell (tests, headless runs).
    static std::optional<std::vector<std::string>> preferredLanguages();

    /// True on a phone or tablet build, where play is by touch alone; false on desktops and in
    /// headless runs, which have a keyboard.
    static bool isPhone();

    /// Replaces the services (platform start-up, tests). Empty members fall back to the defaults.
    static void install(DeviceServices services);
    /// Back to the defaults: no vibration, no browser, no languages.
    static void reset();
};

} // namespace eng
