// What the display front asks of an output: a window on the screen, an offscreen picture, or
// nothing at all. Display owns one backend at a time; the render system draws into the target a
// backend hands out for each frame. Backends are used from the main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

#include <optional>
#include <string>

namespace eng {

class RenderTarget;
struct QualityLevel;

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    /// Short name for logs ("window", "offscreen", "null").
    virtual const char* name() const = 0;
    /// Name of the renderer drawing ("opengl", "software", ...; "none" when nothing draws).
    virtual std::string rendererName() const = 0;
    /// True when the output is a window the platform delivers events for; the app then pumps
    /// them and draws a frame each frame.
    virtual bool hasWindow() const = 0;
    /// Output size in pixels.
    virtual Vec2 size() const = 0;
    /// Output size in the units pointer events arrive in (window points, which differ from
    /// pixels on high-density screens).
    virtual Vec2 pointSize() const { return size(); }
    /// False while nobody can see the output (a minimised or hidden window).
    virtual bool visible() const { return true; }
    /// Seconds between the screen's refreshes (what one frame has); 0 when it does not matter.
    virtual double refreshPeriod() const { return 0; }
    /// Fills the screen on the desktop's resolution (true) or goes back to the window.
    virtual void setFullscreen(bool /*on*/) {}
    virtual bool fullscreen() const { return false; }
    /// The picture the desktop shows for the window (task bar, window list, title bar).
    virtual void setIcon(const Bitmap& /*picture*/) {}
    /// The window's place and size while not fullscreen, in screen pixels; nullopt: no window.
    virtual std::optional<Rect> windowPlace() const { return std::nullopt; }
    /// Prepares a frame: returns where to draw, with the output size in pixels and the factor
    /// the target is drawn at (supersampling); nullptr when there is nothing to draw to now.
    virtual RenderTarget* beginFrame(Vec2* outputSize, int* supersample) = 0;
    /// Shows (window) or keeps (offscreen) what was drawn since beginFrame.
    virtual void endFrame() = 0;
    /// How long the last drawn frame took from its events to its present returning, against the
    /// period it had: the window fits its drawing quality to it.
    virtual void frameTiming(double /*work*/, double /*period*/) {}
    /// The drawing quality in use (nullptr: fixed).
    virtual const QualityLevel* quality() const { return nullptr; }
    /// The last frame kept (offscreen); empty for other outputs.
    virtual Bitmap read() const { return {}; }
};

} // namespace eng
