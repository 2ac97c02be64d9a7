/*
 * Passes device requests on to whichever callbacks are installed, kept in one shared
 * DeviceServices. A request whose callback is empty gets a fixed answer instead, so calls work
 * before any install and after a reset.
 */
#include "engine/platform/Device.h"

#include <utility>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace eng {
namespace {

DeviceServices& services() {
    static DeviceServices s;
    return s;
}

} // namespace

bool Device::vibrationSupported() {
    const auto& fn = services().vibrationSupported;
    return fn ? fn() : false;
}

void Device::vibrate() {
    if (!vibrationSupported()) return;
    // A backend has to install both callbacks: with `vibrationSupported` empty, the check above
    // returns first.
    if (const auto& fn = services().vibrate) fn();
}

bool Device::openUrl(const std::string& url) {
    const auto& fn = services().openUrl;
    return fn ? fn(url) : false;
}

std::optional<std::vector<std::string>> Device::preferredLanguages() {
    const auto& fn = services().preferredLanguages;
    if (!fn) return std::nullopt;
    return fn();
}

bool Device::isPhone() {
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

void Device::install(DeviceServices s) {
    // Replaces the whole set: a member left empty in `s` also drops the callback installed
    // earlier.
    services() = std::move(s);
}

void Device::reset() {
    services() = DeviceServices{};
}

} // namespace eng
