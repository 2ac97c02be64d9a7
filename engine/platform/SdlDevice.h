// The desktop's device services through SDL: rumble on the first haptic device that has it
// (game pads; phones through SDL's Android and iOS backends), the system browser and the
// user's preferred languages.
#pragma once

namespace eng {

/// Installs the SDL-backed services into Device. Safe to call more than once.
void installSdlDevice();
/// Closes the haptic device and restores the default services.
void shutdownSdlDevice();

/// True for the web addresses the game may hand to the browser: http and https only.
bool isOpenableUrl(const char* url);

} // namespace eng
