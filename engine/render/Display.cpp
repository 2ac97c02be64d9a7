#include "engine/render/Display.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/DisplayBackend.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"

#include <SDL.h>
#include <map>
#include <memory>

namespace eng {

namespace {

struct DisplayState {
    bool open = false;
    DisplayConfig config;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;           // the window's
    std::unique_ptr<SdlRenderTarget> gpu;       // window with a GPU
    std::unique_ptr<SoftwareRenderTarget> soft; // offscreen, or a window without a GPU
    // Window with a GPU: the supersampled frame, shown filtered down. Window without one: the
    // frame's pixels, uploaded each frame.
    SDL_Texture* present = nullptr;
    int presentW = 0, presentH = 0;
    int supersample = 1;
    bool software = false;
    bool paused = false;
    bool videoInit = false;
    std::map<SDL_FingerID, int> fingers;
    std::string rendererName = "none";
};
DisplayState& ds() {
    // Never destroyed: other statics' destructors may still reach it at exit.
    static DisplayState* s = new DisplayState();
    return *s;
}

const char* kHeadlessHint =
    "No display was found. Run the game with --headless to play without a window "
    "(or under xvfb-run for a virtual display).";

bool windowFail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError() + ". " + kHeadlessHint;
    return false;
}

bool openWindow(const DisplayConfig& c, std::string* error) {
    auto& s = ds();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return windowFail(error, "cannot open a window");
    s.videoInit = true;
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
    s.window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(320, c.width), std::max(180, c.height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) return windowFail(error, "cannot open a window");

    Uint32 gpu = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                 (c.vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u);
    SDL_Renderer* r = SDL_CreateRenderer(s.window, -1, gpu);
    if (!r) {
        Log::info(std::string("display: no hardware renderer (") + SDL_GetError() +
                  "); drawing in software");
        r = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) r = SDL_CreateRenderer(s.window, -1, 0);
    if (!r) return windowFail(error, "cannot draw into the window");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    s.rendererName = info.name ? info.name : "unknown";
    s.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || s.rendererName == "software";
    RenderSystem::defineSettings();
    int wanted = int(Settings::getInt("render.supersample"));
    // Supersampling doubles the pixels drawn; a software renderer cannot afford it per frame.
    s.supersample =
        (!s.software && (info.flags & SDL_RENDERER_TARGETTEXTURE) && wanted >= 2) ? 2 : 1;
    s.renderer = r;
    // Without a GPU the engine's own rasteriser draws and SDL only shows the picture: SDL's
    // software triangles are several times slower.
    if (!s.software) s.gpu = std::make_unique<SdlRenderTarget>(r, false);
    Log::info("display: window " + std::to_string(c.width) + "x" + std::to_string(c.height) +
              " on the " + s.rendererName + " renderer" +
              (s.supersample > 1 ? ", supersampled" : ""));
    // Text entry stays off until an input field asks for it, so keys do not also type.
    SDL_StopTextInput();
    return true;
}

void closeAll() {
    auto& s = ds();
    if (s.present) SDL_DestroyTexture(s.present);
    s.present = nullptr;
    s.presentW = s.presentH = 0;
    s.gpu.reset();
    s.soft.reset();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.videoInit = false;
    s.open = false;
    s.paused = false;
    s.fingers.clear();
    s.rendererName = "none";
}

Vec2 windowPoints() {
    int w = 0, h = 0;
    SDL_GetWindowSize(ds().window, &w, &h);
    return {float(w), float(h)};
}

Vec2 toCanvas(float x, float y) {
    return Letterbox::fit(windowPoints()).toCanvas({x, y});
}

bool mapKey(SDL_Keycode k, Key& out) {
    switch (k) {
    case SDLK_n:
        out = Key::N;
        return true;
    case SDLK_m:
        out = Key::M;
        return true;
    case SDLK_SPACE:
        out = Key::Space;
        return true;
    case SDLK_ESCAPE:
        out = Key::Escape;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        out = Key::Enter;
        return true;
    case SDLK_BACKSPACE:
        out = Key::Backspace;
        return true;
    case SDLK_LEFT:
        out = Key::Left;
        return true;
    case SDLK_RIGHT:
        out = Key::Right;
        return true;
    case SDLK_UP:
        out = Key::Up;
        return true;
    case SDLK_DOWN:
        out = Key::Down;
        return true;
    case SDLK_F12:
        out = Key::F12;
        return true;
    default:
        return false;
    }
}

int fingerId(SDL_FingerID f, bool release) {
    auto& m = ds().fingers;
    auto it = m.find(f);
    int id;
    if (it != m.end()) {
        id = it->second;
    } else {
        // Small ids, reused: 1, 2, ... (0 is the mouse).
        id = 1;
        auto taken = [&](int v) {
            for (auto& kv : m)
                if (kv.second == v) return true;
            return false;
        };
        while (taken(id))
            ++id;
        m[f] = id;
    }
    if (release) m.erase(f);
    return id;
}

} // namespace

bool Display::open(const DisplayConfig& config, std::string* error) {
    auto& s = ds();
    if (s.open) close();
    s.config = config;
    switch (config.mode) {
    case RenderMode::Window:
        if (!openWindow(config, error)) {
            closeAll();
            return false;
        }
        break;
    case RenderMode::Offscreen: {
        RenderSystem::defineSettings();
        int ss = int(std::clamp<int64_t>(Settings::getInt("render.supersample"), 1, 4));
        s.soft = std::make_unique<SoftwareRenderTarget>(std::max(1, config.width) * ss,
                                                        std::max(1, config.height) * ss);
        s.supersample = ss;
        s.rendererName = "software";
        break;
    }
    case RenderMode::Null:
        break;
    }
    s.open = true;
    return true;
}

void Display::close() {
    closeAll();
}
bool Display::isOpen() {
    return ds().open;
}
RenderMode Display::mode() {
    return ds().open ? ds().config.mode : RenderMode::Null;
}
std::string Display::rendererName() {
    return ds().rendererName;
}

Vec2 Display::size() {
    auto& s = ds();
    if (!s.open) return {kCanvasWidth, kCanvasHeight};
    if (s.config.mode == RenderMode::Window && s.renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(s.renderer, &w, &h);
        return {float(w), float(h)};
    }
    return {float(s.config.width), float(s.config.height)};
}

bool Display::pumpEvents(const std::function<void(bool)>& onPause) {
    auto& s = ds();
    if (!s.open || s.config.mode != RenderMode::Window) return true;
    bool open = true;
    auto pause = [&](bool p) {
        if (p == s.paused) return;
        s.paused = p;
        if (onPause) onPause(p);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN: {
            Key k;
            if (!mapKey(e.key.keysym.sym, k)) break;
            // Held keys repeat only where repeating means something: deleting text.
            if (!e.key.repeat || k == Key::Backspace) Input::pressKey(k);
            break;
        }
        case SDL_KEYUP: {
            Key k;
            if (mapKey(e.key.keysym.sym, k)) Input::releaseKey(k);
            break;
        }
        case SDL_TEXTINPUT:
            Input::typeText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::pointer(
                {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                 toCanvas(float(e.button.x), float(e.button.y)), 0});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            Input::pointer(
                {PointerEvent::Kind::Move, toCanvas(float(e.motion.x), float(e.motion.y)), 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 win = windowPoints();
            PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                      : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                               : PointerEvent::Kind::Move;
            int id = fingerId(e.tfinger.fingerId, kind == PointerEvent::Kind::Up);
            Input::pointer({kind, toCanvas(e.tfinger.x * win.x, e.tfinger.y * win.y), id});
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                pause(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                pause(false);
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(false);
            break;
        default:
            break;
        }
    }
    return open;
}

void Display::setTextInput(bool active, Rect canvasRect) {
    auto& s = ds();
    if (!s.open || s.config.mode != RenderMode::Window) return;
    if (active) {
        Letterbox lb = Letterbox::fit(windowPoints());
        Vec2 a = lb.toOutput({canvasRect.x, canvasRect.y});
        SDL_Rect r{int(a.x), int(a.y), int(canvasRect.w * lb.scale), int(canvasRect.h * lb.scale)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

namespace detail {

RenderTarget* beginDisplayFrame(Vec2* outputSize, int* supersample) {
    auto& s = ds();
    if (!s.open) return nullptr;
    if (s.config.mode == RenderMode::Offscreen && s.soft) {
        *outputSize = {float(s.config.width), float(s.config.height)};
        *supersample = s.supersample;
        return s.soft.get();
    }
    if (s.config.mode != RenderMode::Window || !s.renderer) return nullptr;
    SDL_Renderer* r = s.renderer;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) return nullptr; // minimised
    *outputSize = {float(w), float(h)};
    *supersample = 1;
    int want = s.gpu ? s.supersample : 1;
    int tw = w * want, th = h * want;
    bool needTexture = !s.gpu || want > 1;
    if (needTexture && (!s.present || s.presentW != tw || s.presentH != th)) {
        if (s.present) SDL_DestroyTexture(s.present);
        s.present = SDL_CreateTexture(
            r, SDL_PIXELFORMAT_RGBA32,
            s.gpu ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING, tw, th);
        s.presentW = tw;
        s.presentH = th;
        if (s.present) {
            // Halving with bilinear filtering averages each 2x2 block exactly.
            SDL_SetTextureScaleMode(s.present, SDL_ScaleModeLinear);
        } else {
            Log::warning(std::string("display: cannot make the frame texture: ") + SDL_GetError());
            s.supersample = 1;
        }
    }
    if (!s.gpu) {
        if (!s.soft || s.soft->width() != w || s.soft->height() != h)
            s.soft = std::make_unique<SoftwareRenderTarget>(w, h);
        return s.present ? s.soft.get() : nullptr;
    }
    if (want > 1 && s.present && SDL_SetRenderTarget(r, s.present) == 0) *supersample = want;
    return s.gpu.get();
}

void endDisplayFrame() {
    auto& s = ds();
    if (!s.open || s.config.mode != RenderMode::Window || !s.renderer) return;
    SDL_Renderer* r = s.renderer;
    if (!s.gpu) {
        if (!s.present || !s.soft) return;
        SDL_UpdateTexture(s.present, nullptr, s.soft->pixels(), s.soft->width() * 4);
        SDL_RenderCopy(r, s.present, nullptr, nullptr);
    } else if (SDL_GetRenderTarget(r)) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, s.present, nullptr, nullptr);
    }
    SDL_RenderPresent(r);
}

Bitmap readDisplay() {
    auto& s = ds();
    if (!s.open || s.config.mode != RenderMode::Offscreen || !s.soft) return {};
    return s.soft->read(s.supersample);
}

} // namespace detail

} // namespace eng
