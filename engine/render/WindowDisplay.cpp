#include "engine/render/WindowDisplay.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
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

// The OpenGL driver's own name for itself, when SDL draws through OpenGL.
std::string glRendererString(const std::string& sdlRenderer) {
    if (sdlRenderer.rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = get ? get(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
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

// True when a good part of `r` (its title bar's middle at least) lies on one of the screens, so
// a window put back there can be seen and grabbed.
bool onSomeScreen(const Rect& r) {
    SDL_Point grip{int(r.x + r.w / 2), int(r.y + 16)};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b{};
        if (SDL_GetDisplayUsableBounds(i, &b) == 0 && SDL_PointInRect(&grip, &b)) return true;
    }
    return false;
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
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = std::max(320, c.width), h = std::max(180, c.height);
    if (c.place && onSomeScreen(*c.place)) {
        x = int(c.place->x);
        y = int(c.place->y);
        w = std::max(320, int(c.place->w));
        h = std::max(180, int(c.place->h));
    }
    window_ = SDL_CreateWindow(c.title.c_str(), x, y, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (c.fullscreen ? Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u));
    if (!window_) return windowFail(error, "cannot open a window");
    // The place to come back to from fullscreen (and to remember at exit).
    if (x == SDL_WINDOWPOS_CENTERED) {
        SDL_Rect b{0, 0, w, h};
        SDL_GetDisplayUsableBounds(0, &b);
        x = b.x + (b.w - w) / 2;
        y = b.y + (b.h - h) / 2;
    }
    windowed_ = {float(x), float(y), float(w), float(h)};

    // Mesa's processor rasteriser starts one thread per core, which on a busy machine fight each
    // other and the game's own thread for the same cores; two keep the game within three cores
    // and draw faster there. Other drivers do not read it; a player's own choice stands.
    SDL_setenv("LP_NUM_THREADS", "2", 0);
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
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    rendererName_ = info.name ? info.name : "unknown";
    std::string gl = glRendererString(rendererName_);
    bool softwareGl = isSoftwareGl(gl);
    if (softwareGl && !named) {
        // SDL calls an OpenGL driver that draws on the processor accelerated; the engine's own
        // rasteriser draws the same frame faster there.
        Log::info("display: OpenGL here is " + gl +
                  ", which draws on the processor; drawing in "
                  "software");
        SDL_DestroyRenderer(r);
        r = softwareRenderer(window_);
        if (!r) r = SDL_CreateRenderer(window_, -1, gpu);
        if (!r) return windowFail(error, "cannot draw into the window");
        SDL_GetRendererInfo(r, &info);
        rendererName_ = info.name ? info.name : "unknown";
    }
    renderer_ = r;
    bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    RenderSystem::defineSettings();
    int wanted = int(Settings::getInt("render.supersample"));
    // Supersampling draws four times the pixels; a renderer on the processor cannot afford it
    // per frame, and one on a GPU starts with it and gives it up only when frames miss.
    bool canSupersample =
        !software && !softwareGl && (info.flags & SDL_RENDERER_TARGETTEXTURE) && wanted >= 2;
    quality_ = RenderQuality(canSupersample ? 0 : 1);
    // Without a GPU the engine's own rasteriser draws and SDL only shows the picture: SDL's
    // software triangles are several times slower.
    if (!software) gpu_ = std::make_unique<SdlRenderTarget>(r, false);
    SDL_DisplayMode mode{};
    int displayIndex = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(displayIndex < 0 ? 0 : displayIndex, &mode) == 0 &&
        mode.refresh_rate >= 24 && mode.refresh_rate <= 500)
        refreshPeriod_ = 1.0 / mode.refresh_rate;
    Log::info("display: window " + std::to_string(c.width) + "x" + std::to_string(c.height) +
              " on the " + rendererName_ + " renderer" + (canSupersample ? ", supersampled" : ""));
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

bool WindowDisplay::visible() const {
    return !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

double WindowDisplay::refreshPeriod() const {
    return refreshPeriod_;
}

void WindowDisplay::setIcon(const Bitmap& picture) {
    if (picture.empty() || !window_) return;
    // SDL copies the pixels: the surface only borrows the bitmap's for the call.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()),
                                                        picture.width, picture.height, 32,
                                                        picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::warning(std::string("display: no window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void WindowDisplay::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) {
        if (auto p = windowPlace()) windowed_ = *p;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("display: cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    Log::info(on ? "display: fullscreen" : "display: windowed");
}

bool WindowDisplay::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

std::optional<Rect> WindowDisplay::windowPlace() const {
    if (fullscreen()) return windowed_;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return Rect{float(x), float(y), float(w), float(h)};
}

bool WindowDisplay::isSoftwareGl(const std::string& glRenderer) {
    std::string s = glRenderer;
    for (char& ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

void WindowDisplay::frameTiming(double work, double period) {
    size_t before = quality_.level();
    if (!quality_.frame(work, period)) return;
    const QualityLevel& q = quality_.current();
    Log::info(std::string("display: frames ") + (quality_.level() > before ? "miss" : "have room") +
              ", now drawing at " + std::to_string(int(q.scale * 100 + 0.5f)) + "%" +
              (q.supersample > 1 ? ", supersampled" : ""));
}

RenderTarget* WindowDisplay::beginFrame(Vec2* outputSize, int* supersample) {
    SDL_Renderer* r = renderer_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) return nullptr; // minimised
    const QualityLevel& q = quality_.current();
    // The frame is drawn at the internal resolution and stretched to the window when shown.
    int iw = std::max(1, int(float(w) * q.scale + 0.5f));
    int ih = std::max(1, int(float(h) * q.scale + 0.5f));
    *outputSize = {float(iw), float(ih)};
    *supersample = 1;
    int want = gpu_ ? q.supersample : 1;
    int tw = iw * want, th = ih * want;
    bool needTexture = !gpu_ || want > 1 || iw != w || ih != h;
    if (!needTexture) {
        if (present_) SDL_DestroyTexture(present_);
        present_ = nullptr;
        presentW_ = presentH_ = 0;
    } else if (presentW_ != tw || presentH_ != th) {
        // A texture that cannot be made is not asked for again until the size changes.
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
        }
    }
    if (!gpu_) {
        if (!soft_ || soft_->width() != iw || soft_->height() != ih)
            soft_ = std::make_unique<SoftwareRenderTarget>(iw, ih);
        return present_ ? soft_.get() : nullptr;
    }
    if (needTexture) {
        // Without the texture the frame goes straight to the window at its full size.
        if (present_ && SDL_SetRenderTarget(r, present_) == 0) {
            *supersample = want;
        } else {
            *outputSize = {float(w), float(h)};
        }
    }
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
