// The platform's events: what the window and its devices report (keys, pointer and touches,
// typed text, focus, closing) read into eng::Input once per frame. Only a window delivers events;
// with any other output the pump does nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace eng {

class Events {
public:
    /// Reads pending events into Input (keys, pointer in canvas pixels, text). Focus lost or
    /// minimised calls onPause(true), regained or restored onPause(false). Returns false when
    /// the player closed the window.
    static bool pump(const std::function<void(bool paused)>& onPause);
    /// Turns the platform's text entry on while an input field has focus (the on-screen
    /// keyboard on phones, the IME near `canvasRect` on desktops) and off again.
    static void setTextInput(bool active, Rect canvasRect = {});
    /// Waits up to `seconds` for the platform to have an event (returns at once when one is
    /// pending); without a window it just sleeps.
    static void waitForInput(double seconds);
    /// True between the application going to the background and coming back (phones).
    static bool inBackground();
    /// From now on SIGINT and SIGTERM end the frame loop as closing the window does, so the
    /// game shuts down the usual way and leaves its files whole.
    static void catchQuitSignals();
    /// True once a quit signal arrived.
    static bool quitRequested();
    /// Forgets fingers and the paused state (the window they belonged to closed).
    static void reset();
    /// The engine key of a platform key code, or nullopt for keys the engine has no name for.
    static std::optional<Key> keyFromPlatform(int32_t keycode);
};

} // namespace eng
