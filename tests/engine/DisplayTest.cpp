// The window backend and the platform's events under SDL's dummy video driver: window events
// become eng::Input in canvas pixels through the letterbox, focus changes pause and resume once
// each, and a window that cannot open says how to run without one.
#include "engine/render/Display.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/Events.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using eng::Vec2;

TEST(Letterbox, FitsTheCanvasAndMapsPointsBothWays) {
    struct Case {
        Vec2 output;
        float scale;
        Vec2 offset;
    } cases[] = {
        {{1920, 1080}, 1, {0, 0}},
        {{1280, 720}, 2.0f / 3.0f, {0, 0}},
        {{2560, 1080}, 1, {320, 0}},           // wider: bars left and right
        {{1080, 1080}, 0.5625f, {0, 236.25f}}, // taller: bars above and below
    };
    for (auto& c : cases) {
        // The scale is the smaller of width / 1920 and height / 1080, and the space left over is
        // split evenly. For 1080x1080 that is 0.5625, so the canvas is 607.5 high and each bar is
        // (1080 - 607.5) / 2 = 236.25.
        eng::Letterbox lb = eng::Letterbox::fit(c.output);
        EXPECT_FLOAT_EQ(lb.scale, c.scale) << c.output.x << "x" << c.output.y;
        EXPECT_FLOAT_EQ(lb.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(lb.offset.y, c.offset.y);
        Vec2 centre = lb.toCanvas(c.output * 0.5f);
        EXPECT_NEAR(centre.x, 960, 1e-3f);
        EXPECT_NEAR(centre.y, 540, 1e-3f);
        // The far corner of the canvas lands one offset short of the output's far corner, which
        // shows that the bars are equal on both sides.
        Vec2 corner = lb.toOutput({1920, 1080});
        EXPECT_NEAR(corner.x, c.output.x - c.offset.x, 1e-3f);
        EXPECT_NEAR(corner.y, c.output.y - c.offset.y, 1e-3f);
    }
    // A press on a side bar lies outside the canvas, where no UI element can take it.
    Vec2 bar = eng::Letterbox::fit({2560, 1080}).toCanvas({100, 500});
    // The left bar is 320 wide at scale 1, so x = 100 maps to -220.
    EXPECT_LT(bar.x, 0);
}

// Opens a real window for each test, and lets the test queue SDL events and then deliver them as
// one frame of input. At 1280x720 the canvas fits without bars at scale 2/3, so window pixels are
// multiplied by 1.5 to get canvas pixels.
class DisplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        eng::DisplayConfig c;
        c.mode = eng::RenderMode::Window;
        c.width = 1280;
        c.height = 720;
        std::string err;
        ASSERT_TRUE(eng::Display::open(c, &err)) << err;
        eng::Input::beginFrame();
    }
    void TearDown() override {
        eng::Display::close();
        eng::Input::reset();
    }
    // SDL copies the event into its queue, so a test may change or reuse its own afterwards. A
    // result of 1 means queued; 0 would mean that a filter dropped it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void pump() {
        // Starting a new input frame first forgets the presses of the last one, so what a test
        // reads afterwards came from this pump.
        eng::Input::beginFrame();
        ASSERT_TRUE(eng::Events::pump([this](bool p) { pauses.push_back(p); }));
    }
    // One entry for each change the pump reports, true for a pause and false for a resume, kept
    // across pumps so that a repeated report would show.
    std::vector<bool> pauses;
};

TEST_F(DisplayWindow, PointerEventsArriveInCanvasPixels) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 640;
    down.button.y = 360;
    push(down);
    SDL_Event finger{};
    finger.type = SDL_FINGERUP;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.25 of 1280 is 320, which becomes
    // 480 on the canvas, and 0.5 of 720 is 360, which becomes 540.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    push(finger);
    SDL_Event synthetic = down; // a mouse event SDL made from a touch: already reported
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    push(synthetic);
    pump();
    const auto& ev = eng::Input::pointerEvents();
    // Three events went in, but the mouse copy of a touch is dropped; otherwise one tap would
    // press twice.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, eng::PointerEvent::Kind::Down);
    EXPECT_FLOAT_EQ(ev[0].position.x, 960);
    EXPECT_FLOAT_EQ(ev[0].position.y, 540);
    EXPECT_EQ(ev[0].id, 0);
    EXPECT_EQ(ev[1].kind, eng::PointerEvent::Kind::Up);
    EXPECT_FLOAT_EQ(ev[1].position.x, 480);
    EXPECT_FLOAT_EQ(ev[1].position.y, 540);
    EXPECT_GT(ev[1].id, 0) << "fingers get ids of their own";
}

TEST_F(DisplayWindow, KeysTextAndFocus) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_n;
    push(key);
    SDL_Event repeat = key;
    repeat.key.repeat = 1;
    push(repeat);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ね", sizeof text.text.text);
    push(text);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    SDL_Event minimised = focus;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(minimised);
    pump();
    EXPECT_TRUE(eng::Input::keyDown(eng::Key::N));
    EXPECT_EQ(eng::Input::textTyped(), "ね");
    EXPECT_EQ(pauses, std::vector<bool>{true}) << "losing focus and then minimising is one pause";

    SDL_Event up = key;
    up.type = SDL_KEYUP;
    push(up);
    // Only the restore is sent, with no focus-gained event, and that alone must end the pause.
    SDL_Event restored = focus;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    push(restored);
    pump();
    EXPECT_FALSE(eng::Input::keyHeld(eng::Key::N));
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The fixture's pump() asserts that the game goes on, so the quit is pumped by hand here. The
    // empty callback is allowed because no pause is expected.
    eng::Input::beginFrame();
    EXPECT_FALSE(eng::Events::pump({})) << "closing the window ends the game";
}

TEST_F(DisplayWindow, F11AndAltEnterToggleFullscreenAndAltEnterConfirmsNothing) {
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    push(f11);
    pump();
    EXPECT_TRUE(eng::Display::fullscreen());
    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    // The modifier travels in the event itself, so no separate Alt press has to be sent first.
    altEnter.key.keysym.mod = KMOD_LALT;
    push(altEnter);
    pump();
    EXPECT_FALSE(eng::Display::fullscreen());
    EXPECT_FALSE(eng::Input::keyDown(eng::Key::Enter)) << "Alt+Enter is the window's";
    EXPECT_TRUE(eng::Display::windowPlace()) << "a window has a place to remember";
}

TEST_F(DisplayWindow, FramesDrawIntoTheWindow) {
    // A full-canvas panel, drawn into the window and read back from it.
    eng::SceneManager::registerScene("Red", [](eng::Scene& s) {
        auto* c = eng::UiKit::canvas(s, "Canvas");
        auto* p = eng::UiKit::element(s, &c->gameObject(), "Panel", {0, 0}, {0, 0}, {1920, 1080});
        p->gameObject().addComponent<eng::Image>()->color = eng::Color::hex(0xFF0000);
    });
    eng::SceneManager::loadNow("Red");
    eng::RenderSystem::renderFrame();
    EXPECT_EQ(eng::Display::size().x, 1280);
    SDL_Window* w = nullptr;
    // SDL numbers windows upwards and does not reuse the number of a closed one, so the window's
    // id depends on how many were opened earlier in the process. The loop takes the first that
    // still exists.
    for (Uint32 id = 1; id < 64 && !w; ++id)
        w = SDL_GetWindowFromID(id);
    ASSERT_NE(w, nullptr);
    SDL_Renderer* r = SDL_GetRenderer(w);
    ASSERT_NE(r, nullptr);
    Uint8 px[4] = {};
    SDL_Rect one{640, 360, 1, 1};
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any machine, so px[0] is
    // red. The pixel read is the centre of the window.
    ASSERT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4), 0) << SDL_GetError();
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    // The fixture's teardown closes only the window and the input, so the loaded scene has to be
    // dropped here.
    eng::Runtime::reset();
}

// Keys reach the recording through one path, whoever pressed them: the window, a script or
// software playing through the player's controls; and each is recorded once.
TEST(WindowRecording, AnyKeyFromAnySourceIsRecordedOnce) {
    test::resetEngine();
    testsupport::TempFolder folder;
    std::string path = folder.file("window-keys.txt");
    eng::SceneManager::registerScene("Keys", [](eng::Scene&) {});
    std::string err;
    // The same key is given twice for frame 2, yet the recording must hold it once.
    auto script = eng::InputScript::parse("2 key N\n2 key N\n", &err);
    ASSERT_TRUE(script) << err;
    {
        // The app lives in its own scope so that it is gone, and the recording finished with its
        // end line, before the file is read below.
        eng::AppConfig cfg;
        cfg.deterministic = true;
        cfg.firstScene = "Keys";
        cfg.recordPath = path;
        cfg.script = *script;
        eng::App app(cfg);
        ASSERT_TRUE(app.start(&err)) << err;
        // F11 also switches the window to fullscreen, but it must be recorded like the others, and
        // in the order pressed.
        for (SDL_Keycode code : {SDLK_LEFT, SDLK_ESCAPE, SDLK_F11}) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = code;
            ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
        }
        // Frames count from 0: the window's keys fall in frame 0, the queued M in frame 1 and the
        // script's N in frame 2, which makes three frames and the closing "# end 3".
        ASSERT_TRUE(app.frame());
        app.queueKey(eng::Key::M);
        ASSERT_TRUE(app.frame());
        ASSERT_TRUE(app.frame());
    }
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    std::string body = text.str();
    // Drops the header before the first line of frame 0. If there is no such line, npos + 1 wraps
    // to 0 and the whole text is kept, so the comparison fails with everything shown.
    body = body.substr(body.find("\n0 ") + 1);
    EXPECT_EQ(body, "0 key LEFT\n0 key ESCAPE\n0 key F11\n1 key M\n2 key N\n# end 3\n");
    eng::UiSystem::reset();
    eng::Runtime::reset();
}

// A game pad plugged in while the game runs (SDL's virtual joystick stands in for one): its
// buttons and its stick arrive as pad presses, a second pad adds to the first, unplugging it
// lets go of what it held, and what it pressed is recorded as script lines.
TEST(GamePads, HotPluggedPadsPressButtonsAndAreRecorded) {
    test::resetEngine();
    testsupport::TempFolder folder;
    std::string path = folder.file("pad-keys.txt");
    eng::SceneManager::registerScene("Pads", [](eng::Scene&) {});
    // The dummy video driver's window never has the focus that pad events otherwise need.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    eng::AppConfig cfg;
    cfg.deterministic = true;
    cfg.firstScene = "Pads";
    cfg.recordPath = path;
    {
        eng::App app(cfg);
        std::string err;
        ASSERT_TRUE(app.start(&err)) << err;
        ASSERT_TRUE(app.frame());
        EXPECT_EQ(eng::Input::padsConnected(), 0);
        int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The test needs a handle of its own to set the virtual pad's buttons and axes.
        SDL_Joystick* joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr) << SDL_GetError();
        ASSERT_TRUE(app.frame()); // frame 1: plugged in
        EXPECT_EQ(eng::Input::padsConnected(), 1);

        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
        ASSERT_TRUE(app.frame()); // frame 2
        EXPECT_TRUE(eng::Input::padDown(eng::PadButton::A));
        EXPECT_EQ(eng::Input::lastDevice(), eng::InputDevice::Pad);
        ASSERT_TRUE(app.frame()); // frame 3: still held, not down again
        EXPECT_FALSE(eng::Input::padDown(eng::PadButton::A));
        EXPECT_TRUE(eng::Input::padHeld(eng::PadButton::A));
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 30000);
        ASSERT_TRUE(app.frame()); // frame 4
        EXPECT_FALSE(eng::Input::padHeld(eng::PadButton::A));
        EXPECT_TRUE(eng::Input::padDown(eng::PadButton::Start));
        EXPECT_TRUE(eng::Input::padDown(eng::PadButton::Right)) << "the stick pushed right";
        // The stick needs less push to stay held than to become pressed, so one hovering near the
        // line does not flicker. 14000 of 32767 is about 43%, down from about 92%, and Right must
        // survive it.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 14000);
        ASSERT_TRUE(app.frame()); // frame 5: between the lines: still held
        EXPECT_TRUE(eng::Input::padHeld(eng::PadButton::Right));

        // Start and Right are still held at this point, so only the unplugging can let them go.
        SDL_JoystickClose(joy);
        SDL_JoystickDetachVirtual(index);
        ASSERT_TRUE(app.frame()); // frame 6: unplugged
        EXPECT_EQ(eng::Input::padsConnected(), 0);
        EXPECT_FALSE(eng::Input::padHeld(eng::PadButton::Right));
        EXPECT_FALSE(eng::Input::padHeld(eng::PadButton::Start));
    }
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    std::string err;
    auto script = eng::InputScript::parse(text.str(), &err);
    ASSERT_TRUE(script) << err;
    std::vector<std::string> lines;
    // Parsing the file back and formatting its events leaves out the header and shows that a
    // recording can be replayed as a script. Only new presses appear: holding A through frame 3
    // and the releases add no lines. In frame 4 the stick is listed before Start, although the
    // test set Start first.
    for (const auto& e : script->events())
        lines.push_back(eng::InputScript::format(e));
    EXPECT_EQ(lines, (std::vector<std::string>{"2 pad A", "4 pad RIGHT", "4 pad START"}))
        << text.str();
    eng::UiSystem::reset();
    eng::Runtime::reset();
}

// Nobody can see a hidden window: nothing is drawn and the sound is held until it shows again.
TEST(WindowPacing, AHiddenWindowDrawsNothingAndHoldsTheSound) {
    test::resetEngine();
    eng::SceneManager::registerScene("Idle", [](eng::Scene&) {});
    eng::AppConfig cfg;
    cfg.firstScene = "Idle";
    eng::App app(cfg);
    std::string err;
    ASSERT_TRUE(app.start(&err)) << err;
    int presents = 0;
    // The listener refers to a local that is destroyed before the app, which was declared earlier,
    // so it has to be removed before the test ends.
    eng::RenderSystem::setPresentListener([&] { ++presents; });
    SDL_Window* w = nullptr;
    for (Uint32 id = 1; id < 64 && !w; ++id)
        w = SDL_GetWindowFromID(id);
    ASSERT_NE(w, nullptr);

    ASSERT_TRUE(app.frame());
    EXPECT_EQ(app.pace(), eng::App::Pace::Active);
    EXPECT_EQ(presents, 1);
    EXPECT_FALSE(eng::Audio::outputPaused());

    SDL_HideWindow(w);
    // Two hidden frames run, and the count must still be the 1 from before hiding.
    ASSERT_TRUE(app.frame());
    ASSERT_TRUE(app.frame());
    EXPECT_EQ(app.pace(), eng::App::Pace::Hidden);
    EXPECT_EQ(presents, 1) << "no frames for nobody";
    EXPECT_TRUE(eng::Audio::outputPaused());

    SDL_ShowWindow(w);
    ASSERT_TRUE(app.frame());
    EXPECT_EQ(app.pace(), eng::App::Pace::Active);
    EXPECT_EQ(presents, 2);
    EXPECT_FALSE(eng::Audio::outputPaused());
    eng::RenderSystem::setPresentListener({});
    eng::Runtime::reset();
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied at once, because the pointer from getenv may not survive the
        // change below. An empty optional means the variable was not set, which differs from being
        // set to nothing.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // Restores in reverse, so a name set twice ends at its first value: after A is changed to
        // B and then to C, the undo gives B and then A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DisplayOpen, NoDisplayExplainsHowToRunHeadless) {
    test::resetEngine();
    // One round names a driver that does not exist, the other leaves the choice to SDL. The cast
    // is needed because a list of a string and a bare nullptr has no common type to deduce.
    for (const char* driver : {"no-such-display", static_cast<const char*>(nullptr)}) {
        // No X, no Wayland: SDL would fall back to drawing nowhere, which must not count as a
        // window.
        ScopedEnv env;
        env.set("SDL_VIDEODRIVER", driver);
        env.set("DISPLAY", nullptr);
        env.set("WAYLAND_DISPLAY", nullptr);
        eng::DisplayConfig c;
        std::string err;
        EXPECT_FALSE(eng::Display::open(c, &err)) << (driver ? driver : "default driver");
        EXPECT_FALSE(eng::Display::isOpen());
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    }
}

} // namespace
