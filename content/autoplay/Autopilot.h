// The autopilot: a player that plays through the player's own inputs. Each frame it looks at the
// run scene (the leader, the floors in the map's "Floor" container, the enemies in "Enemy" and
// "Obstacle") and presses the keys N and M or taps the magical button when offered; the presses
// arrive in the next frame like a player's and are recorded like a player's.
//
// It plays in one of two set-ups. The demo (--autoplay) goes straight into a run with the whole
// roster, on a state of its own, and its capsules say they are the demo's. A player's run
// (--autopilot) is the player's own: their progress and data folder, the home screen first, where
// the pilot taps start like a player; its capsule is a player's. A recorded demo replays with
// --autoplay --input FILE (the run is set up as for the demo, and the recorded inputs play it
// while the pilot keeps its hands off); a recorded player's run with --input FILE alone.
#pragma once

#include <cstdint>
#include <string>

namespace eng {
class Scene;
}

namespace content::autoplay {

/// Setting: log what the autopilot sees and decides, frame by frame.
constexpr const char* kTraceSetting = "autoplay.trace";
/// Defines the autopilot's settings (before a settings file is read).
void defineSettings();

/// Who the pilot plays for.
enum class Mode {
    Off,
    Demo,   ///< the demo's own set-up; its capsules are marked as the demo's
    Player, ///< the player's own progress, from the home screen
};
/// Sets the pilot's mode for the scenes built from now on.
void setMode(Mode mode);
Mode mode();
/// The demo's pilot on (true) or no pilot (false).
void enable(bool on);
/// The pilot plays, in either set-up.
bool enabled();
/// The pilot plays the demo's set-up.
bool demo();

/// Sets the game state up as the home screen would before a run, for a player who has the whole
/// roster open (the demo shows every character). Nothing is loaded from or saved to the player's
/// progress by this.
void prepareRun();

/// Adds the autopilot to a run scene being built.
void addTo(eng::Scene& scene);
/// Adds the pilot's hand to a home screen being built: for a player's run it taps start on the
/// home screen once the screen has settled, as a player would (nothing in the demo's set-up).
void addToHome(eng::Scene& scene);

/// A model of a human's timing, for measuring how forgiving a map is: each of the pilot's jump and
/// attack presses is moved from the moment the plain pilot would press by a Gaussian draw of
/// standard deviation `sigma` seconds. A press drawn late is held back by its draw; one drawn
/// early is decided that much ahead (the pilot plans it as if its latency were that much longer)
/// and made at once. The draws come from a generator of their own seeded with `seed`, so the
/// game's random source sees the very same draws as without noise. A `sigma` of 0 is the plain
/// pilot.
struct TimingNoise {
    float sigma = 0;
    uint64_t seed = 1;
};
/// Applies to the runs started from now on (and restarts the noise generator).
void setTimingNoise(const TimingNoise& noise);

/// True once the run has ended and the result screen is open (or, in a game without the result
/// scene, a little after the end).
bool runFinished();

/// A one-screen summary of the run: maps cleared, mileage, stars, best combo, knock-outs.
std::string summary();

} // namespace content::autoplay
