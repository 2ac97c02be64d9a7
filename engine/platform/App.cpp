#include "engine/platform/App.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Events.h"
#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SdlDevice.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace eng {

namespace {
App* g_current = nullptr;
constexpr double kFixedFrame = 1.0 / 60.0;
// A hitch never advances the game by more than this in one frame, so nothing tunnels.
constexpr double kMaxFrame = 1.0 / 20.0;
// Physics steps one frame may run; with the clamp above this is never the limit.
constexpr int kMaxStepsPerFrame = 8;
// Game frames one picture may catch up on (a hitch longer than this is lost, not replayed fast).
constexpr int kMaxFramesPerPicture = 3;

// An event as a recording line without its frame, names quoted where the parser needs it (a
// name with a space must replay as one name).
std::string scriptLine(const ScriptEvent& e) {
    std::string line = InputScript::format(e);
    return line.substr(line.find(' ') + 1);
}

uint64_t nowMicros() {
    using namespace std::chrono;
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// With nothing moving and nobody pressing anything, frames run this often, waking at once on
// any input, and one in so many is drawn (the picture does not change while paused).
// The player's window, kept in the preferences: "X Y WIDTH HEIGHT" and "1" or "0".
constexpr const char* kWindowPlaceKey = "window.place";
constexpr const char* kFullscreenKey = "window.fullscreen";

constexpr uint64_t kQuietAfterMicros = 1'000'000;
constexpr uint64_t kIdleFrameMicros = 100'000;
constexpr uint64_t kQuietDrawMicros = 500'000;

bool inputThisFrame() {
    return !Input::keysPressed().empty() || !Input::pointerEvents().empty() ||
           !Input::textTyped().empty() || Input::pointerHeld();
}
} // namespace

App::App(AppConfig config) : config_(std::move(config)) {
    g_current = this;
}

App::~App() {
    finishRecording();
    if (g_current == this) g_current = nullptr;
    if (!config_.headless) shutdownSdlDevice();
    if (Display::isOpen()) Display::close();
    Audio::close();
}

App* App::current() {
    return g_current;
}

bool App::start(std::string* error) {
    Random::seed(config_.seed);
    if (!config_.headless) {
        DisplayConfig dc;
        dc.mode = RenderMode::Window;
        dc.width = config_.windowWidth;
        dc.height = config_.windowHeight;
        if (config_.rememberWindow) {
            Rect r;
            std::istringstream place(Prefs::getString(kWindowPlaceKey, ""));
            if (place >> r.x >> r.y >> r.w >> r.h && r.w >= 1 && r.h >= 1) dc.place = r;
            dc.fullscreen = Prefs::getString(kFullscreenKey, "0") == "1";
            savedFullscreen_ = dc.fullscreen;
        }
        if (!Display::open(dc, error)) return false;
        if (config_.windowIcon) Display::setIcon(config_.windowIcon());
        installSdlDevice();
    }
    // Without a sound device the game carries on silently (Audio logs why).
    Audio::open(config_.headless ? AudioOutput::Null : AudioOutput::Device);
    if (!config_.recordPath.empty()) {
        recordFile_ = std::make_unique<std::ofstream>(config_.recordPath, std::ios::trunc);
        if (!*recordFile_) {
            if (error) *error = "cannot write the recording to '" + config_.recordPath + "'";
            return false;
        }
        *recordFile_ << "# Partyline input recording\n# seed " << config_.seed << "\n";
        for (const auto& [key, value] : config_.recordHeader)
            *recordFile_ << "# " << key << " " << value << "\n";
        recordFile_->flush();
        UiSystem::setRecorder(
            [this](const std::string& line, int64_t framesAgo) { record(line, framesAgo); });
    }
    if (!config_.firstScene.empty()) {
        if (!SceneManager::hasScene(config_.firstScene)) {
            if (error) *error = "no scene named '" + config_.firstScene + "'";
            return false;
        }
        SceneManager::loadNow(config_.firstScene);
    }
    lastTicks_ = lastInput_ = nowMicros();
    started_ = true;
    return true;
}

void App::record(const std::string& lineWithoutFrame, int64_t framesAgo) {
    int64_t at = std::max<int64_t>(0, frame_ - framesAgo);
    if (inputListener_) inputListener_(at, lineWithoutFrame);
    if (!recordFile_) return;
    *recordFile_ << at << " " << lineWithoutFrame << "\n";
    recordFile_->flush();
}

void App::setInputListener(std::function<void(int64_t, const std::string&)> listener) {
    inputListener_ = std::move(listener);
    // UI taps and drags reach the app's recorder only while one is installed.
    if (inputListener_ && !recordFile_)
        UiSystem::setRecorder(
            [this](const std::string& line, int64_t framesAgo) { record(line, framesAgo); });
}

void App::queueKey(Key key) {
    queuedKeys_.push_back(key);
}

void App::queuePad(PadButton button) {
    queuedPads_.push_back(button);
}

void App::queueTap(const std::string& objectName) {
    queuedTaps_.push_back(objectName);
}

void App::applyQueuedInputs() {
    for (Key k : queuedKeys_) {
        Input::pressKey(k);
        releaseNext_.push_back(k);
    }
    queuedKeys_.clear();
    for (PadButton b : queuedPads_) {
        Input::pressPad(b);
        releasePadsNext_.push_back(b);
    }
    queuedPads_.clear();
    // Taps are recorded when they are applied, with the script's taps.
    pendingTaps_.insert(pendingTaps_.end(), queuedTaps_.begin(), queuedTaps_.end());
    queuedTaps_.clear();
}

void App::applyScriptEvents() {
    if (!config_.script) return;
    const auto& events = config_.script->events();
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame_) {
        const ScriptEvent& e = events[nextEvent_++];
        if (e.frame < frame_) continue;
        switch (e.kind) {
        case ScriptEvent::Kind::Key:
            Input::pressKey(e.key);
            releaseNext_.push_back(e.key);
            break;
        case ScriptEvent::Kind::Pad:
            Input::pressPad(e.pad);
            releasePadsNext_.push_back(e.pad);
            break;
        case ScriptEvent::Kind::Tap:
            pendingTaps_.push_back(e.name);
            break;
        case ScriptEvent::Kind::Text:
            pendingTexts_.push_back({e.name, e.text});
            break;
        case ScriptEvent::Kind::Wheel:
            pendingWheels_.push_back({e.name, e.notches});
            break;
        case ScriptEvent::Kind::Background:
            record("background");
            Runtime::broadcastApplicationPause(true);
            break;
        case ScriptEvent::Kind::Foreground:
            record("foreground");
            Runtime::broadcastApplicationPause(false);
            break;
        case ScriptEvent::Kind::Drag: {
            auto pos = UiSystem::screenPosition(e.name);
            if (!pos) {
                Log::warning("input script line " + std::to_string(e.line) + ": no UI object '" +
                             e.name + "' to drag");
                break;
            }
            Input::pointer({PointerEvent::Kind::Down, *pos, 0});
            drags_.push_back({*pos, e.delta, e.frames, 0});
            break;
        }
        }
    }
}

void App::advanceDrags() {
    // A drag pressed at frame F moves on frames F+1 ... F+FRAMES and releases with the last move.
    std::vector<ActiveDrag> keep;
    for (auto& d : drags_) {
        if (d.frames == 0) {
            Input::pointer({PointerEvent::Kind::Move, d.start + d.delta, 0});
            Input::pointer({PointerEvent::Kind::Up, d.start + d.delta, 0});
            continue;
        }
        if (d.done > 0) {
            float t = float(d.done) / float(d.frames);
            Vec2 p = d.start + d.delta * t;
            Input::pointer({PointerEvent::Kind::Move, p, 0});
            if (d.done >= d.frames) {
                Input::pointer({PointerEvent::Kind::Up, p, 0});
                continue;
            }
        }
        ++d.done;
        keep.push_back(d);
    }
    drags_.swap(keep);
}

void App::syncPhysics() {
    for (size_t i = 0; i < SceneManager::openScenes().size(); ++i)
        SceneManager::openScenes()[i]->physics().syncIfMoved();
}

bool App::frame() {
    if (!started_) return false;
    frameStart_ = nowMicros();
    if (Events::quitRequested()) {
        stopping();
        return false;
    }
    if (config_.deterministic) {
        if (!tick()) return false;
        drawAndWait();
        return !stopped_;
    }
    // The game advances in fixed 1/60 s frames whatever the display's rate: as many as the real
    // time since the last call holds (at most a few after a hitch, so nothing tunnels), then one
    // picture. The same inputs give the same run on a 60 Hz and a 144 Hz display, and a run's
    // capsule needs no frame times.
    uint64_t now = frameStart_;
    realTime_ += std::clamp(double(now - lastTicks_) * 1e-6, 0.0, kMaxFrame);
    lastTicks_ = now;
    // A frame is played once at least half of it is due, so a 60 Hz display whose pictures come
    // a little early or late still gets exactly one frame a picture; the rate holds on average.
    for (int n = 0; realTime_ >= kFixedFrame * 0.5 && n < kMaxFramesPerPicture; ++n) {
        realTime_ -= kFixedFrame;
        if (!tick()) return false;
        if (stopped_) return false;
    }
    realTime_ = std::clamp(realTime_, -kFixedFrame * 0.5, kFixedFrame);
    drawAndWait();
    return true;
}

bool App::tick() {
    // 1. Events.
    Input::beginFrame();
    for (Key k : releaseNext_)
        Input::releaseKey(k);
    releaseNext_.clear();
    for (PadButton b : releasePadsNext_)
        Input::releasePad(b);
    releasePadsNext_.clear();
    bool open = Events::pump([this](bool paused) {
        record(paused ? "background" : "foreground");
        Runtime::broadcastApplicationPause(paused);
    });
    if (config_.rememberWindow && Display::hasWindow() &&
        Display::fullscreen() != savedFullscreen_) {
        savedFullscreen_ = Display::fullscreen();
        Prefs::setString(kFullscreenKey, savedFullscreen_ ? "1" : "0");
    }
    if (!open) {
        stopping();
        return false;
    }
    advanceDrags();
    applyScriptEvents();
    applyQueuedInputs();
    // Every key that went down, whoever pressed it (the player, a script, the autopilot).
    for (Key k : Input::keysPressed())
        record(std::string("key ") + Input::keyName(k));
    for (PadButton b : Input::padPressed())
        record(std::string("pad ") + Input::padName(b));
    for (auto& p : pollers_)
        p();

    // 2. Frame time: always the fixed frame (see frame()).
    Time::beginFrame(float(kFixedFrame));

    // 3. Starts.
    Runtime::runStarts();

    // 4. Physics. The world is brought in line with the objects here, before each step and
    // before the updates, and at no other point: queries never sync it (see PhysicsWorld).
    syncPhysics();
    accumulator_ += double(Time::deltaTime());
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    while (accumulator_ + 1e-9 >= step && steps < kMaxStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
        Time::enterFixedStep();
        Runtime::runFixedUpdates();
        for (size_t i = 0; i < SceneManager::openScenes().size(); ++i)
            SceneManager::openScenes()[i]->physics().step(step);
        Time::leaveFixedStep();
    }
    if (steps == kMaxStepsPerFrame) accumulator_ = 0;
    // Frames and steps rarely coincide (60 Hz frames, 50 Hz steps): bodies are drawn one step
    // behind, as far into their last step as the frame's time is past it, so motion on screen
    // is even although one frame in six has no step.
    const float between = step > 0 ? float(accumulator_ / step) : 0.0f;
    for (size_t i = 0; i < SceneManager::openScenes().size(); ++i)
        SceneManager::openScenes()[i]->physics().placeDrawShifts(between);

    // 5. UI input, scheduled calls, updates, animation.
    syncPhysics();
    UiSystem::processInput();
    for (auto& name : pendingTaps_) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Tap;
        e.name = name;
        record(scriptLine(e));
        UiSystem::tap(name);
    }
    pendingTaps_.clear();
    for (auto& [name, notches] : pendingWheels_) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Wheel;
        e.name = name;
        e.notches = notches;
        record(scriptLine(e));
        UiSystem::wheel(name, notches);
    }
    pendingWheels_.clear();
    for (auto& [name, text] : pendingTexts_) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Text;
        e.name = name;
        // A script's password is no more recorded than a typed one.
        e.text = UiSystem::isPasswordField(name) ? UiSystem::kMaskedText : text;
        record(scriptLine(e));
        UiSystem::typeText(name, text);
    }
    pendingTexts_.clear();
    Runtime::runInvokes();
    Runtime::runUpdates();
    Runtime::runRoutines();
    Runtime::runAnimationUpdates();

    // 6. Late.
    Runtime::runLateUpdates();
    UiSystem::layout();

    // 7. End of frame (the picture follows in frame()).
    Runtime::endOfFrame();

    ++frame_;
    if (quit_ || (config_.frames >= 0 && frame_ >= config_.frames) || (stop_ && stop_())) {
        stopping();
        stopped_ = true;
    }
    return true;
}

void App::restoreClock(double gameTime, int64_t frameCount, float timeScale, double accumulator) {
    Time::restore(gameTime, frameCount, timeScale);
    accumulator_ = accumulator;
}

void App::stopping() {
    finishRecording();
    // Kept while the window is still there to ask (the shutdown after the loop closes things).
    if (config_.rememberWindow && Display::hasWindow()) rememberWindow();
}

void App::rememberWindow() {
    if (auto r = Display::windowPlace()) {
        std::ostringstream place;
        place << int(r->x) << " " << int(r->y) << " " << int(r->w) << " " << int(r->h);
        Prefs::setString(kWindowPlaceKey, place.str());
    }
    Prefs::setString(kFullscreenKey, Display::fullscreen() ? "1" : "0");
}

App::Pace App::choosePace() {
    if (Events::inBackground() || !Display::backend().visible()) return Pace::Hidden;
    if (inputThisFrame()) lastInput_ = frameStart_;
    if (Time::timeScale() == 0 && frameStart_ - lastInput_ >= kQuietAfterMicros) return Pace::Quiet;
    return Pace::Active;
}

void App::drawAndWait() {
    if (!Display::hasWindow()) return;
    if (config_.deterministic) {
        // Tests and replays in a window: every frame drawn, none waited for.
        RenderSystem::renderFrame();
        return;
    }
    Pace was = pace_;
    pace_ = choosePace();
    // Nobody hears a game nobody can see: sound stops with the picture and comes back with it.
    bool mute = pace_ == Pace::Hidden;
    if (mute != audioPaused_) {
        audioPaused_ = mute;
        Audio::pauseOutput(mute);
    }
    if (pace_ == Pace::Active ||
        (pace_ == Pace::Quiet &&
         (was != Pace::Quiet || frameStart_ - lastDrawn_ >= kQuietDrawMicros))) {
        RenderSystem::renderFrame();
        lastDrawn_ = nowMicros();
    }
    double period = Display::backend().refreshPeriod();
    if (period <= 0) period = kFixedFrame;
    if (pace_ == Pace::Active) {
        Display::backend().frameTiming(double(nowMicros() - frameStart_) * 1e-6, period);
        // Drivers that do not wait for the screen's refresh would let the loop spin: frames
        // are due one period apart, counted from the last one so the rate holds on average.
        auto p = uint64_t(period * 1e6);
        if (nextDue_ + p < frameStart_ || nextDue_ > frameStart_ + p) nextDue_ = frameStart_;
        nextDue_ += p;
        uint64_t now = nowMicros();
        if (nextDue_ > now) std::this_thread::sleep_for(std::chrono::microseconds(nextDue_ - now));
    } else {
        nextDue_ = 0;
        Events::waitForInput(double(kIdleFrameMicros) * 1e-6);
    }
}

void App::finishRecording() {
    if (!recordFile_) return;
    *recordFile_ << "# end " << frame_ << "\n";
    recordFile_->flush();
    recordFile_.reset();
    if (!inputListener_) UiSystem::setRecorder(nullptr);
}

int App::run(std::string* error) {
    if (!start(error)) return 1;
    while (frame()) {
    }
    return 0;
}

} // namespace eng
