// The frame loop. One App::frame() runs windowed, headless and in tests alike:
//
//  1. events: window events or this frame's input-script events; focus -> onApplicationPause;
//     services (backend results, ad events) deliver what arrived
//  2. frame time: always a fixed 1/60 s x time scale; windowed, frame() runs as many such frames
//     as real time asks (at most a few), then draws one picture
//  3. start() of components created since the last frame
//  4. physics at 0.02 s steps from an accumulator: fixedUpdate, world step, contacts; the world
//     is synced with the objects before the fixed updates, before each step and before 5 only
//  5. UI input (button handlers), due scheduled calls, update(), animation
//  6. late update (camera rig), UI layout
//  7. end of frame: destruction, scene loads; then render (skipped headless)
#pragma once

#include "engine/platform/InputScript.h"
#include "engine/render/Bitmap.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppConfig {
    bool headless = false;
    /// Fixed 1/60 s frames (headless, tests, replays).
    bool deterministic = false;
    std::string firstScene;
    std::optional<InputScript> script;
    std::string recordPath;
    /// Written after the seed at the top of a recording, one "# KEY VALUE" line each: what a
    /// replay needs besides the inputs (see InputScript).
    std::vector<std::pair<std::string, std::string>> recordHeader;
    uint64_t seed = 1;
    /// Stop after this many frames (-1: no limit).
    int64_t frames = -1;
    int windowWidth = 1280, windowHeight = 720;
    /// Opens the window where, how large and whether fullscreen it was when the game last
    /// closed, and keeps that in the preferences (the player's game, not tests).
    bool rememberWindow = false;
    /// Draws the window's icon once the window is open (none: the desktop's default).
    std::function<Bitmap()> windowIcon;
};

class App {
public:
    explicit App(AppConfig config);
    ~App();

    /// Opens the display (when not headless) and the first scene. False with `error` set when
    /// the display cannot open.
    bool start(std::string* error);
    /// Runs one frame. False once the app should stop (window closed, frame limit, quit()).
    bool frame();
    /// start() then frames until done; returns the exit code.
    int run(std::string* error);
    void quit() { quit_ = true; }

    int64_t frameIndex() const { return frame_; }
    const AppConfig& config() const { return config_; }

    /// Called once per frame after events, on the main thread: deliver asynchronous results.
    void addPoller(std::function<void()> fn) { pollers_.push_back(std::move(fn)); }
    /// Called with every input the game receives (the recorder's line, without its frame), at
    /// the frame it acts on, whether or not a recording is written (run capsules listen here).
    void setInputListener(std::function<void(int64_t frame, const std::string& line)> listener);
    /// The index of the next frame to run (the first one while the app starts).
    int64_t nextFrameIndex() const { return started_ ? frame_ + 1 : frame_; }
    /// Physics time carried into the next frame.
    double accumulator() const { return accumulator_; }
    /// Puts the clock where a recorded run found it (a capsule's replay), before its first frame.
    void restoreClock(double gameTime, int64_t frameCount, float timeScale, double accumulator);
    /// Called at the end of every frame (after scene loads); returning true stops the app.
    void setStopCondition(std::function<bool()> fn) { stop_ = std::move(fn); }

    /// The running app, or nullptr.
    static App* current();

    /// Records one input (script syntax without the frame) at the current frame, or at the frame
    /// `framesAgo` before it (a drag is known only when it ends), if recording.
    void record(const std::string& lineWithoutFrame, int64_t framesAgo = 0);

    /// Presses `key` at the next frame's events, exactly as a player's key press would arrive
    /// (down for that frame, released the frame after) and recorded like one. For software that
    /// plays through the player's inputs (the demo autopilot): decide now, act next frame.
    void queueKey(Key key);
    /// The same for a game pad's button.
    void queuePad(PadButton button);
    /// Taps the UI object `objectName` in the next frame's UI input phase, as an input script's
    /// tap would, and records it.
    void queueTap(const std::string& objectName);

    /// How the last frame was paced: drawn at the screen's rate, drawn now and then because
    /// nothing moves (paused, no input), or not drawn because nobody can see the window.
    enum class Pace { Active, Quiet, Hidden };
    Pace pace() const { return pace_; }

private:
    void applyScriptEvents();
    Pace choosePace();
    void drawAndWait();
    void applyQueuedInputs();
    void advanceDrags();
    void syncPhysics();
    /// One game frame (1/60 s), without its picture.
    bool tick();
    /// Ends the recording with the frame count it stopped at.
    void finishRecording();

    AppConfig config_;
    int64_t frame_ = 0;
    double accumulator_ = 0;
    bool quit_ = false;
    bool started_ = false;
    size_t nextEvent_ = 0;
    std::vector<std::function<void()>> pollers_;
    std::function<bool()> stop_;
    std::vector<std::string> pendingTaps_;
    std::vector<std::pair<std::string, int>> pendingWheels_; // scroll view, notches
    std::vector<Key> queuedKeys_;
    std::vector<PadButton> queuedPads_;
    std::vector<std::string> queuedTaps_;
    std::vector<std::pair<std::string, std::string>> pendingTexts_;
    struct ActiveDrag {
        Vec2 start, delta;
        int frames, done;
    };
    std::vector<ActiveDrag> drags_;
    std::vector<Key> releaseNext_;
    std::vector<PadButton> releasePadsNext_;
    std::unique_ptr<std::ofstream> recordFile_;
    std::function<void(int64_t, const std::string&)> inputListener_;
    uint64_t lastTicks_ = 0;
    double realTime_ = 0; // real seconds not yet played as game frames (windowed)
    bool stopped_ = false;
    uint64_t frameStart_ = 0;
    uint64_t nextDue_ = 0;
    uint64_t lastInput_ = 0;
    uint64_t lastDrawn_ = 0;
    Pace pace_ = Pace::Active;
    bool audioPaused_ = false;
    bool savedFullscreen_ = false;
    void rememberWindow();
    void stopping();
};

} // namespace eng
