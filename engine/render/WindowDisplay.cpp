#include "engine/render/WindowDisplay.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <string_view>

namespace eng {

namespace {

const char* kHeadlessHint =
    "No display was found. Run the game with --headless to play without a window "
    "(or under xvfb-run for a virtual display).";

bool windowFail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError() + ". " + kHeadlessHint;
    return false;
}

/// Whether this machine has no graphics device a GL driver could use. There, SDL's GL renderer
/// runs on a software rasteriser (Mesa's llvmpipe): loading it costs about a hundred megabytes and
/// half of the start-up, only to draw what the engine's own rasteriser draws faster. Linux only:
/// a GPU shows up as a DRM node (or as NVIDIA's own devices); elsewhere assume one.
bool noGraphicsDevice() {
#ifdef __linux__
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return !fs::exists("/dev/nvidia0", ec);
#else
    return false;
#endif
}

/// SDL shows a software renderer's picture through a GL texture unless told not to, which loads
/// the whole GL stack for a copy.
SDL_Renderer* softwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::open(const DisplayConfig& config,
                                                   std::string* error) {
    std::unique_ptr<WindowDisplay> d(new WindowDisplay());
    if (!d->create(config, error)) return nullptr;
    return d;
}

bool WindowDisplay::create(const DisplayConfig& c, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return windowFail(error, "cannot open a window");
    videoInit_ = true;
    // Without X or Wayland SDL falls back to a driver that draws nowhere; a player would get a
    // game running in no window. Such drivers are for tests and only count when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool virtualDriver =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* hinted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool requested = (asked && *asked) || (hinted && *hinted);
    if ((virtualDriver && !requested) || SDL_GetNumVideoDisplays() < 1) {
        if (error) *error = std::string("cannot open a window: ") + kHeadlessHint;
        return false;
    }
    window_ = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(320, c.width), std::max(180, c.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return windowFail(error, "cannot open a window");

    Uint32 gpu = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                 (c.vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u);
    // A renderer asked for by name (SDL_RENDER_DRIVER) is SDL's to pick, GPU or not.
    const char* namedDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool named = namedDriver && *namedDriver;
    SDL_Renderer* r = nullptr;
    if (!named && noGraphicsDevice()) {
        Log::info("display: no graphics device; drawing in software");
        r = softwareRenderer(window_);
    } else if (named && std::string_view(namedDriver) == "software") {
        r = softwareRenderer(window_);
    }
    if (!r) r = SDL_CreateRenderer(window_, -1, gpu);
    if (!r) {
        Log::info(std::string("display: no hardware renderer (") + SDL_GetError() +
                  "); drawing in software");
        r = softwareRenderer(window_);
    }
    if (!r) r = SDL_CreateRenderer(window_, -1, 0);
    if (!r) return windowFail(error, "cannot draw into the window");
    renderer_ = r;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    rendererName_ = info.name ? info.name : "unknown";
    bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    RenderSystem::defineSettings();
    int wanted = int(Settings::getInt("render.supersample"));
    // Supersampling doubles the pixels drawn; a software renderer cannot afford it per frame.
    supersample_ = (!software && (info.flags & SDL_RENDERER_TARGETTEXTURE) && wanted >= 2) ? 2 : 1;
    // Without a GPU the engine's own rasteriser draws and SDL only shows the picture: SDL's
    // software triangles are several times slower.
    if (!software) gpu_ = std::make_unique<SdlRenderTarget>(r, false);
    Log::info("display: window " + std::to_string(c.width) + "x" + std::to_string(c.height) +
              " on the " + rendererName_ + " renderer" +
              (supersample_ > 1 ? ", supersampled" : ""));
    // Text entry stays off until an input field asks for it, so keys do not also type.
    SDL_StopTextInput();
    return true;
}

WindowDisplay::~WindowDisplay() {
    if (present_) SDL_DestroyTexture(present_);
    gpu_.reset();
    soft_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 WindowDisplay::size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

Vec2 WindowDisplay::pointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

RenderTarget* WindowDisplay::beginFrame(Vec2* outputSize, int* supersample) {
    SDL_Renderer* r = renderer_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) return nullptr; // minimised
    *outputSize = {float(w), float(h)};
    *supersample = 1;
    int want = gpu_ ? supersample_ : 1;
    int tw = w * want, th = h * want;
    bool needTexture = !gpu_ || want > 1;
    if (needTexture && (!present_ || presentW_ != tw || presentH_ != th)) {
        if (present_) SDL_DestroyTexture(present_);
        present_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32,
                                     gpu_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING,
                                     tw, th);
        presentW_ = tw;
        presentH_ = th;
        if (present_) {
            // Halving with bilinear filtering averages each 2x2 block exactly.
            SDL_SetTextureScaleMode(present_, SDL_ScaleModeLinear);
        } else {
            Log::warning(std::string("display: cannot make the frame texture: ") + SDL_GetError());
            supersample_ = 1;
        }
    }
    if (!gpu_) {
        if (!soft_ || soft_->width() != w || soft_->height() != h)
            soft_ = std::make_unique<SoftwareRenderTarget>(w, h);
        return present_ ? soft_.get() : nullptr;
    }
    if (want > 1 && present_ && SDL_SetRenderTarget(r, present_) == 0) *supersample = want;
    return gpu_.get();
}

void WindowDisplay::endFrame() {
    SDL_Renderer* r = renderer_;
    if (!gpu_) {
        if (!present_ || !soft_) return;
        SDL_UpdateTexture(present_, nullptr, soft_->pixels(), soft_->width() * 4);
        SDL_RenderCopy(r, present_, nullptr, nullptr);
    } else if (SDL_GetRenderTarget(r)) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, present_, nullptr, nullptr);
    }
    SDL_RenderPresent(r);
}

} // namespace eng
