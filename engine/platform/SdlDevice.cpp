/*
 * Connects the engine's Device to SDL for rumble, opening web addresses and the user's languages.
 * Installing picks one haptic device and hands Device a set of callbacks that use it through
 * g_haptic; shutting down closes it and resets Device. g_installed makes repeated installs do
 * nothing and allows a new install after a shutdown.
 */
#include "engine/platform/SdlDevice.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

#include <SDL.h>
#include <cstring>
#include <string>

namespace eng {

namespace {
SDL_Haptic* g_haptic = nullptr;
bool g_installed = false;

// Standard vibration: one short, firm rumble.
constexpr float kRumbleStrength = 0.6f;
constexpr Uint32 kRumbleMs = 180;

void openHaptic() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::info(std::string("vibration: no haptic support (") + SDL_GetError() + ")");
        return;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            g_haptic = h;
            Log::info(std::string("vibration: using ") +
                      (SDL_HapticName(i) ? SDL_HapticName(i) : "?"));
            return;
        }
        // Only the chosen device stays open; it is closed in shutdownSdlDevice().
        SDL_HapticClose(h);
    }
    Log::info("vibration: this device has no rumble");
}
} // namespace

bool isOpenableUrl(const char* url) {
    if (!url) return false;
    size_t n = std::strlen(url);
    if (n == 0 || n > 2048) return false;
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7f) return false; // no spaces or control characters
    }
    return std::strncmp(url, "https://", 8) == 0 || std::strncmp(url, "http://", 7) == 0;
}

void installSdlDevice() {
    if (g_installed) return;
    // Set whatever openHaptic() finds: without rumble the browser and language services are still
    // installed.
    g_installed = true;
    openHaptic();
    DeviceServices s;
    s.vibrationSupported = [] { return g_haptic != nullptr; };
    s.vibrate = [] {
        if (g_haptic) SDL_HapticRumblePlay(g_haptic, kRumbleStrength, kRumbleMs);
    };
    s.openUrl = [](const std::string& url) {
        if (!isOpenableUrl(url.c_str())) {
            Log::warning("openUrl: refused a web address that is not http or https");
            return false;
        }
        // SDL starts the browser without a shell, so the address is never interpreted as a
        // command.
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::warning(std::string("openUrl: ") + SDL_GetError());
            return false;
        }
        return true;
    };
    s.preferredLanguages = [] {
        std::vector<std::string> out;
        SDL_Locale* locales = SDL_GetPreferredLocales();
        // The list ends with an entry whose language is null, and a null list skips the loop.
        // Language "en" with country "US" gives "en-US"; without a country it is just "en".
        for (SDL_Locale* l = locales; l && l->language; ++l)
            out.push_back(l->country ? std::string(l->language) + "-" + l->country
                                     : std::string(l->language));
        SDL_free(locales);
        return out;
    };
    Device::install(std::move(s));
}

void shutdownSdlDevice() {
    // The device is closed before its subsystem is quit, and the pointer is cleared so that the
    // vibration callbacks see no device.
    if (g_haptic) SDL_HapticClose(g_haptic);
    g_haptic = nullptr;
    if (g_installed) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    g_installed = false;
    Device::reset();
}

} // namespace eng
