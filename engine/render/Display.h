// The output: a real window (SDL), an offscreen software surface (PNG screenshots), or nothing
// (headless). Also the window's event pump, which fills eng::Input.
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace eng {

enum class RenderMode { Window, Offscreen, Null };

struct DisplayConfig {
    RenderMode mode = RenderMode::Window;
    int width = 1280, height = 720; // output pixels; the UI canvas is 1920x1080 scaled to fit
    std::string title = "Partyline";
    bool vsync = true;
};

class Display {
public:
    /// Opens the output. On failure returns false and sets `error` to a message a player can act
    /// on (for example: no display found, run with --headless).
    static bool open(const DisplayConfig& config, std::string* error);
    static void close();
    static bool isOpen();
    static RenderMode mode();
    /// Output size in pixels (1920x1080 when nothing is open).
    static Vec2 size();
    /// Name of the renderer in use ("opengl", "software", ...; "none" when headless).
    static std::string rendererName();
    /// Reads pending window events into Input (keys, pointer in canvas pixels, text). Focus lost
    /// or minimised calls onPause(true), regained or restored onPause(false). Returns false when
    /// the player closed the window.
    static bool pumpEvents(const std::function<void(bool paused)>& onPause);
    /// Turns the platform's text entry on while an input field has focus (the on-screen
    /// keyboard on phones, the IME near `canvasRect` on desktops) and off again.
    static void setTextInput(bool active, Rect canvasRect = {});
};

} // namespace eng
