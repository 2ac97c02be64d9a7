// The output the frames go to, one backend at a time: a real window (WindowDisplay), an offscreen
// picture (OffscreenDisplay) or nothing (NullDisplay, also what is in use until something opens).
// The window's events are the platform's (engine/platform/Events.h).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DisplayBackend.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {

/// Which backend Display::open makes.
enum class RenderMode { Window, Offscreen, Null };

struct DisplayConfig {
    RenderMode mode = RenderMode::Window;
    int width = 1280, height = 720; // output pixels; the UI canvas is 1920x1080 scaled to fit
    std::string title = "Partyline";
    bool vsync = true;
    /// Where the window was last time (screen pixels, top-left); centred when not set or when
    /// no screen shows that place any more.
    std::optional<Rect> place;
    /// Open filling the screen (fullscreen on the desktop's own resolution).
    bool fullscreen = false;
};

class Display {
public:
    /// Opens the output. On failure returns false and sets `error` to a message a player can act
    /// on (for example: no display found, run with --headless).
    static bool open(const DisplayConfig& config, std::string* error);
    /// Uses `backend` as the output until the next open or close (tests: probe outputs).
    static void install(std::unique_ptr<DisplayBackend> backend);
    /// Closes the output; the null backend is in use until the next open.
    static void close();
    static bool isOpen();
    /// True when the output is a window on the screen.
    static bool hasWindow();
    /// Output size in pixels (1920x1080 when nothing is open).
    static Vec2 size();
    /// Output size in the units of the platform's pointer events.
    static Vec2 pointSize();
    /// Fullscreen on the desktop's resolution, or back to the window (windows only).
    /// The window's icon (nothing without a window).
    static void setIcon(const Bitmap& picture);
    static void setFullscreen(bool on);
    static bool fullscreen();
    /// The window's place and size when not fullscreen (nullopt without a window).
    static std::optional<Rect> windowPlace();
    /// Name of the renderer in use ("opengl", "software", ...; "none" when headless).
    static std::string rendererName();

    // Render system internals.
    static DisplayBackend& backend();
};

} // namespace eng
