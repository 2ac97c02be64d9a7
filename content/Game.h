// The game as the application main sees it: what to register before the first frame, and what
// automation reads back at the end of a run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class App;
class InputScript;
namespace net {
class BackendClient;
}
} // namespace eng

namespace content {

struct BootOptions {
    bool headless = false;
    bool autoplay = false;    // the demo: the pilot plays a run of its own set-up
    bool autopilot = false;   // the pilot plays a player's run, from the home screen
    bool saveDemo = false;    // with autoplay: the demo writes into the data folder
    std::string dataDir;      // empty: the platform's user data folder for the game
    std::string settingsPath; // empty: settings.json in the data folder when it exists
    /// Builds the backend client once the settings are read and the data folder is set; the
    /// application picks which one (the game copes without: no function, or nullptr).
    std::function<std::unique_ptr<eng::net::BackendClient>()> makeBackend;
};

/// A recording names what it needs to play the same again: the build that made it, the demo's or
/// the player's set-up, the first scene. Applies that to what the replaying program was asked
/// (`autoplay`, `scene`: left as asked where the recording leaves them open). False with `error`
/// set when the recording comes from another build or contradicts what was asked.
bool applyRecordedSetup(const eng::InputScript& script, bool& autoplay, std::string& scene,
                        std::string* error);
/// The frame count a headless run stops at when no count is asked for: where the recording of
/// `script` stopped, else, when the pilot plays (`piloted`), its frame cap (it stops at the end of
/// its run), else just after the script's last event; one frame without a script.
int64_t headlessFrameCount(const eng::InputScript* script, bool piloted);

/// Registers settings definitions (before a settings file is read).
void defineSettings();
/// Registers layers, tags, templates, resources and scenes; sets up the file area, sound bank,
/// the backend client `options.makeBackend` builds and the ad network. Call once, after settings
/// are loaded. Returns false with `error` set when something the game needs is missing.
bool boot(const BootOptions& options, std::string* error);
/// Connects the online services to the app's frame loop (after boot, before the first frame).
void attach(eng::App& app);
/// The first scene when none is asked for.
std::string defaultScene();
/// The whole game state and the engine's view of it as one JSON object (see --dump-state).
std::string dumpStateJson();
/// True once the run the pilot plays (demo or player's) has ended (the result screen is open).
bool autoplayRunFinished();
/// A one-screen summary of the run (maps cleared, mileage, stars, best combo, knock-outs).
std::string runSummary();
/// Closes services before exit; a demo's scratch folder goes with them.
void shutdown();

} // namespace content
