// A window on the screen through SDL. With a GPU the frame is drawn by SDL's renderer, into a
// texture twice the window's size when supersampled and filtered down when shown; without one
// the engine's own rasteriser draws and SDL only shows the picture.
#pragma once

#include "engine/render/DisplayBackend.h"
#include "engine/render/RenderQuality.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

struct DisplayConfig;
class SdlRenderTarget;
class SoftwareRenderTarget;

class WindowDisplay : public DisplayBackend {
public:
    /// Opens the window, or returns nullptr with `error` set to a message a player can act on.
    static std::unique_ptr<WindowDisplay> open(const DisplayConfig& config, std::string* error);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    const char* name() const override { return "window"; }
    std::string rendererName() const override { return rendererName_; }
    bool hasWindow() const override { return true; }
    Vec2 size() const override;
    Vec2 pointSize() const override;
    bool visible() const override;
    void setFullscreen(bool on) override;
    bool fullscreen() const override;
    std::optional<Rect> windowPlace() const override;
    void setIcon(const Bitmap& picture) override;
    double refreshPeriod() const override;
    RenderTarget* beginFrame(Vec2* outputSize, int* supersample) override;
    void endFrame() override;
    void frameTiming(double work, double period) override;
    const QualityLevel* quality() const override { return &quality_.current(); }

    /// True for OpenGL drivers that draw on the processor (Mesa's llvmpipe, softpipe, swrast),
    /// which SDL reports as accelerated.
    static bool isSoftwareGl(const std::string& glRenderer);

private:
    WindowDisplay() = default;
    bool create(const DisplayConfig& config, std::string* error);

    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderTarget> gpu_;       // with a GPU
    std::unique_ptr<SoftwareRenderTarget> soft_; // without one
    // With a GPU: the supersampled frame, shown filtered down. Without one: the frame's pixels,
    // uploaded each frame.
    SDL_Texture* present_ = nullptr;
    int presentW_ = 0, presentH_ = 0;
    RenderQuality quality_;
    Rect windowed_; // the window's place before it went fullscreen
    double refreshPeriod_ = 1.0 / 60.0;
    std::string rendererName_ = "none";
};

} // namespace eng
