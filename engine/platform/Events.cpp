/*
 * Drains SDL's event queue into Input and keeps the little state that must last from one pump to
 * the next: finger ids, open game pads, held stick directions, wheel remainders and the pause and
 * background flags. The pump starts the game pad subsystem when needed, then translates each
 * event: key codes and pad buttons to engine names, window positions to canvas pixels. Quit
 * signals take a separate path, through a flag that the handler sets and quitRequested reads. A
 * reset closes the pads and starts over with fresh state, but leaves that flag alone.
 */
#include "engine/platform/Events.h"

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/Letterbox.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <csignal>
#include <map>

namespace eng {

namespace {

// A signal handler may safely write little more than this type; volatile makes the normal code
// read it afresh each time.
volatile std::sig_atomic_t g_quitSignal = 0;

void onQuitSignal(int) {
    g_quitSignal = 1;
}

struct EventState {
    bool paused = false;
    bool background = false;
    // SDL's finger id to the small pointer id Input gets, for fingers currently down.
    std::map<SDL_FingerID, int> fingers;
    bool padsInit = false;
    // Keyed by instance id, which stays with a pad while it is connected. Each handle here is open
    // once and is closed on removal or in closePads.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    // Part of a wheel notch not yet reported.
    float wheelRest = 0;
    // The left stick's directions held as d-pad presses (left, right, up, down).
    std::array<bool, 4> stick{};
};
EventState& es() {
    static EventState s;
    return s;
}

// Fits the letterbox anew for each position, so a resized window takes effect with the next event.
Vec2 toCanvas(float x, float y) {
    return Letterbox::fit(Display::pointSize()).toCanvas({x, y});
}

// Gives a finger the lowest free id and keeps it until release. With two fingers down as 1 and 2,
// lifting the first frees 1, and the next new finger gets 1 while the other stays 2.
int fingerId(SDL_FingerID f, bool release) {
    auto& m = es().fingers;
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
    // Erased only after the id is read, so the Up event still carries the id its Down had.
    if (release) m.erase(f);
    return id;
}

// The stick counts as pushed past half way and as let go below a third, so a thumb resting near
// the line does not flicker.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 11000;

std::optional<PadButton> padButton(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::Right;
    default:
        return std::nullopt;
    }
}

// Turns left stick motion into d-pad presses and releases; other axes are ignored. Both directions
// of the axis are checked on each event, so a jump from -20000 to 20000 releases Left and then
// presses Right.
void stickAxis(int axis, int value) {
    auto& s = es();
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // Negative is left and up.
    size_t neg = x ? 0 : 2, pos = x ? 1 : 3;
    PadButton negButton = x ? PadButton::Left : PadButton::Up;
    PadButton posButton = x ? PadButton::Right : PadButton::Down;
    // Sends something only when the held state changes, however many motion events arrive. Going
    // right, 17000 presses, 12000 keeps the direction held and 10900 releases it.
    auto update = [&](size_t i, PadButton b, bool pushed, bool released) {
        if (!s.stick[i] && pushed) {
            s.stick[i] = true;
            Input::pressPad(b);
        } else if (s.stick[i] && released) {
            s.stick[i] = false;
            Input::releasePad(b);
        }
    };
    update(neg, negButton, value <= -kStickPress, value > -kStickRelease);
    update(pos, posButton, value >= kStickPress, value < kStickRelease);
}

// Called on every pump, but starts the subsystem only while it is not running. `padsInit` stays
// true only after a successful start, so closePads stops just what was started here.
void openPads() {
    auto& s = es();
    if (s.padsInit) return;
    s.padsInit = true;
    // Pads already plugged in arrive as "added" events like ones plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::info(std::string("game pads: not available (") + SDL_GetError() + ")");
        s.padsInit = false;
    }
}

// The handles are closed before the subsystem they belong to is shut down.
void closePads() {
    auto& s = es();
    for (auto& [id, pad] : s.pads)
        SDL_GameControllerClose(pad);
    s.pads.clear();
    if (s.padsInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.padsInit = false;
    Input::setPadsConnected(0);
}

} // namespace

// Runs of keys are mapped by offset, so SDLK_c becomes Key::A + 2. This needs the engine's Key
// values to stay in the same unbroken order as SDL's within each run; the rest go through the
// table.
std::optional<Key> Events::keyFromPlatform(int32_t keycode) {
    // Letters and digits are contiguous in both.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return Key(int(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return Key(int(Key::Num0) + (keycode - SDLK_0));
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return Key(int(Key::F1) + (keycode - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so the run starts at 1 and 0 is in the table.
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return Key(int(Key::Keypad1) + (keycode - SDLK_KP_1));
    static const std::map<SDL_Keycode, Key> named = {
        {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_HOME, Key::Home},
        {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp},
        {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_INSERT, Key::Insert},
        {SDLK_DELETE, Key::Delete},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftCtrl},
        {SDLK_RCTRL, Key::RightCtrl},
        {SDLK_LALT, Key::LeftAlt},
        {SDLK_RALT, Key::RightAlt},
        {SDLK_LGUI, Key::LeftGui},
        {SDLK_RGUI, Key::RightGui},
        {SDLK_CAPSLOCK, Key::CapsLock},
        {SDLK_MINUS, Key::Minus},
        {SDLK_EQUALS, Key::Equals},
        {SDLK_LEFTBRACKET, Key::LeftBracket},
        {SDLK_RIGHTBRACKET, Key::RightBracket},
        {SDLK_BACKSLASH, Key::Backslash},
        {SDLK_SEMICOLON, Key::Semicolon},
        {SDLK_QUOTE, Key::Apostrophe},
        {SDLK_BACKQUOTE, Key::Grave},
        {SDLK_COMMA, Key::Comma},
        {SDLK_PERIOD, Key::Period},
        {SDLK_SLASH, Key::Slash},
        {SDLK_KP_0, Key::Keypad0},
        {SDLK_KP_PLUS, Key::KeypadPlus},
        {SDLK_KP_MINUS, Key::KeypadMinus},
        {SDLK_KP_MULTIPLY, Key::KeypadMultiply},
        {SDLK_KP_DIVIDE, Key::KeypadDivide},
        {SDLK_KP_PERIOD, Key::KeypadPeriod},
        {SDLK_PRINTSCREEN, Key::PrintScreen},
        {SDLK_SCROLLLOCK, Key::ScrollLock},
        {SDLK_PAUSE, Key::Pause},
        {SDLK_APPLICATION, Key::Menu},
    };
    auto it = named.find(keycode);
    if (it == named.end()) return std::nullopt;
    return it->second;
}

bool Events::pump(const std::function<void(bool)>& onPause) {
    if (!Display::hasWindow()) return true;
    auto& s = es();
    openPads();
    bool open = true;
    // Reports changes only: minimising can bring both a minimised and a focus-lost event, yet
    // onPause(true) is called once.
    auto pause = [&](bool p) {
        if (p == s.paused) return;
        s.paused = p;
        if (onPause) onPause(p);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // The loop goes on after this, so events queued behind the quit still reach Input.
            open = false;
            break;
        case SDL_KEYDOWN: {
            const bool altEnter =
                (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT);
            // Ignoring repeats keeps a held key from flipping the window back and forth. Unlike
            // Alt+Enter, F11 still goes on to Input as a key.
            if (!e.key.repeat && (altEnter || e.key.keysym.sym == SDLK_F11))
                Display::setFullscreen(!Display::fullscreen());
            // Alt+Enter belongs to the window, not to whatever Enter would confirm.
            if (altEnter) break;
            auto k = keyFromPlatform(e.key.keysym.sym);
            if (!k) break;
            // Held keys repeat only where repeating means something: deleting text.
            if (!e.key.repeat || *k == Key::Backspace) Input::pressKey(*k);
            break;
        }
        case SDL_KEYUP:
            if (auto k = keyFromPlatform(e.key.keysym.sym)) Input::releaseKey(*k);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while the removed event carries an instance id. The
            // map needs the instance id, so it is asked from the opened pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (s.pads.count(id)) {
                    SDL_GameControllerClose(pad); // already open: opened twice, closed once
                } else {
                    s.pads[id] = pad;
                    const char* name = SDL_GameControllerName(pad);
                    Log::info(std::string("game pad connected: ") + (name ? name : "unnamed"));
                }
                Input::setPadsConnected(int(s.pads.size()));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = s.pads.find(e.cdevice.which);
            // A pad that was never opened here has nothing to close or count.
            if (it == s.pads.end()) break;
            SDL_GameControllerClose(it->second);
            s.pads.erase(it);
            Log::info("game pad disconnected");
            Input::setPadsConnected(int(s.pads.size()));
            if (s.pads.empty()) s.stick = {};
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (auto b = padButton(e.cbutton.button)) Input::pressPad(*b);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = padButton(e.cbutton.button)) Input::releasePad(*b);
            break;
        case SDL_CONTROLLERAXISMOTION:
            stickAxis(e.caxis.axis, e.caxis.value);
            break;
        case SDL_TEXTINPUT:
            Input::typeText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id. They are skipped because the
            // finger events below already deliver them; otherwise one touch would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::pointer(
                {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                 toCanvas(float(e.button.x), float(e.button.y)), 0});
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held, so plain hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            Input::pointer(
                {PointerEvent::Kind::Move, toCanvas(float(e.motion.x), float(e.motion.y)), 0});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Notches towards the player count up (scrolling down; a sideways wheel: to the
            // right). Fine-grained wheels and touchpads send parts of one: they add up.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // SDL counts away from the player as positive, hence the minus. Sideways movement is
            // used only when the event has no vertical part.
            float amount = e.wheel.preciseY != 0 ? -e.wheel.preciseY : e.wheel.preciseX;
            s.wheelRest += amount * flip;
            // The cast drops the fraction towards zero and the remainder is kept with its sign.
            // Three events of 0.4 add up to 1.2, which reports one notch and keeps 0.2; -1.5
            // reports -1 and keeps -0.5.
            int notches = int(s.wheelRest);
            s.wheelRest -= float(notches);
            if (notches != 0)
                Input::wheel({toCanvas(float(e.wheel.mouseX), float(e.wheel.mouseY)), notches});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 win = Display::pointSize();
            PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                      : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                               : PointerEvent::Kind::Move;
            int id = fingerId(e.tfinger.fingerId, kind == PointerEvent::Kind::Up);
            // SDL gives finger positions as fractions of the window, so they are scaled to points
            // first: 0.5 in a window 800 wide is 400.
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
            // Kept apart from `paused`, which losing focus also sets, so inBackground can tell the
            // two apart.
            s.background = true;
            pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            s.background = false;
            pause(false);
            break;
        default:
            break;
        }
    }
    return open;
}

void Events::setTextInput(bool active, Rect canvasRect) {
    if (!Display::hasWindow()) return;
    if (active) {
        Letterbox lb = Letterbox::fit(Display::pointSize());
        Vec2 a = lb.toOutput({canvasRect.x, canvasRect.y});
        // The position goes through toOutput, which accounts for where the canvas sits in the
        // window; the width and height need only the scale.
        SDL_Rect r{int(a.x), int(a.y), int(canvasRect.w * lb.scale), int(canvasRect.h * lb.scale)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void Events::waitForInput(double seconds) {
    // Whole milliseconds, rounded down: 0.0166 seconds waits 16, and less than 0.001 does not wait
    // at all. Negative times become 0, since a negative number would turn into a huge delay in the
    // Uint32 cast below.
    int ms = std::max(0, int(seconds * 1000));
    if (Display::hasWindow()) {
        // With a null event pointer SDL leaves the event in the queue, so the next pump still
        // reads it.
        SDL_WaitEventTimeout(nullptr, ms);
    } else {
        SDL_Delay(Uint32(ms));
    }
}

bool Events::inBackground() {
    return es().background;
}

void Events::catchQuitSignals() {
    // The zeroed flags leave out SA_RESTART, so a blocking system call interrupted by one of these
    // signals may return early with EINTR.
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool Events::quitRequested() {
    return g_quitSignal != 0;
}

void Events::reset() {
    // Must come before the state is replaced: the pad handles and `padsInit` live in it, and
    // without them nothing could be closed. The next pump with a window starts the pads again.
    closePads();
    es() = EventState{};
}

} // namespace eng
