/*
 * Turns the argument strings into one Options value in a single left-to-right pass, then checks
 * the combinations that depend on several flags at once. A flag with a value takes the next
 * argument and moves the loop index past it; numbers must match in full. The first problem ends
 * parsing with a message and no options, while a repeated flag simply overwrites its earlier
 * value. Paths and scene names are passed on as typed, without a look at the disk.
 */
#include "Options.h"

#include <charconv>

namespace {

// True only when the entire string is one number that fits T. from_chars stops at the first
// character it cannot use, so "12x" parses as 12 but leaves r.ptr short of the end and is refused.
// It also takes no leading space or plus sign, and reports an error on overflow. Use out only
// after true: in the "12x" case it has already been written.
template <class T> bool parseWhole(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

// The defaults quoted in this text are typed by hand. Keep them in step with the initial values in
// Options and with the seed and frame rules in main.
std::string usageText() {
    return R"(Usage: partyline [options]

  --headless          no window, no audio device, fixed 1/60 s frames, nothing drawn
  --seed N            seed of the random source (default: from the clock when windowed, 1 when
                      headless; a replayed input file's "# seed" line when it has one)
  --data-dir DIR      the game's private data folder (save file, preferences, local board)
  --scene NAME        first scene (default CharacterSelect; MainGame with --autoplay)
  --frames N          stop after N frames
  --input FILE        play an input script (see README: key, pad, tap, drag, wheel,
                      background, foreground, text); a recording replays on its own set-up
                      (seed, demo or player, first scene, frame count) and is refused by another
                      build of the game
  --record FILE       write every input the game receives as an input script, with the set-up
                      a replay needs on its first lines
  --capsule FILE      at exit, the capsule of the last run that ended (for partyline-verify)
  --autoplay          the demo bot plays: jumps, attacks and uses magic by itself; a demo
                      plays on its own state and writes nothing into the data folder
  --autopilot         the autopilot plays a player's run: from the home screen (it taps start)
                      to the result screen, on the player's own progress and data folder; the
                      run's capsule is a player's. With --headless it stops at the result screen
  --save-demo         with --autoplay: the demo saves into the data folder like a player
                      (progress, preferences, board record)
  --dump-state FILE   at exit, the whole game state as JSON ("-" for standard output)
  --screenshot FILE   at exit, a PNG of the last frame (rendered offscreen, also when headless)
  --log FILE          the engine log, one line per entry, level first
  --settings FILE     deployment settings as JSON over the built-in defaults (default:
                      settings.json in the data folder when it exists)
  --window WxH        window size in pixels for this run (default: as the window was last
                      time, else 1280x720)
  --list-settings     every setting with its default and meaning, then exit
  --report-first-frame  write "first frame" to standard error once the first frame is done
                      (shown, when windowed): start-up measurements time it from outside
  --help              this text
)";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    // Returns an empty optional so that each check can report and leave in one statement; a null
    // error pointer just drops the message.
    auto fail = [&](const std::string& msg) -> std::optional<Options> {
        if (error) *error = msg;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the current flag's value. Raising i here keeps the loop from
        // reading that value as an option of its own. A missing or empty value fails, but a
        // leading dash does not, which is what lets "--dump-state -" through.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--save-demo") {
            o.saveDemo = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing carries on after this flag, so a bad option further along still ends in an
            // error and main never gets to print the help.
            o.help = true;
        } else if (a == "--list-settings") {
            o.listSettings = true;
        } else if (a == "--report-first-frame") {
            o.reportFirstFrame = true;
        } else if (a == "--seed") {
            // The unsigned type is what refuses "-1": from_chars accepts a minus sign only for
            // signed types.
            uint64_t s = 0;
            if (!value(v) || !parseWhole(v, s)) return fail("--seed needs a whole number >= 0");
            o.seed = s;
        } else if (a == "--frames") {
            // Signed, because -1 in Options means that no limit was given. Negative input is
            // refused so that it cannot pass for that marker; 0 is a valid count.
            int64_t n = 0;
            if (!value(v) || !parseWhole(v, n) || n < 0)
                return fail("--frames needs a whole number >= 0");
            o.frames = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name");
        } else if (a == "--input") {
            if (!value(o.inputPath)) return fail("--input needs a file");
        } else if (a == "--record") {
            if (!value(o.recordPath)) return fail("--record needs a file");
        } else if (a == "--capsule") {
            if (!value(o.capsulePath)) return fail("--capsule needs a file");
        } else if (a == "--dump-state") {
            if (!value(o.dumpStatePath)) return fail("--dump-state needs a file or -");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return fail("--screenshot needs a file");
        } else if (a == "--log") {
            if (!value(o.logPath)) return fail("--log needs a file");
        } else if (a == "--settings") {
            if (!value(o.settingsPath)) return fail("--settings needs a file");
        } else if (a == "--window") {
            size_t x = std::string::npos;
            // The order matters: the split needs a value, and both substr calls need a found 'x'.
            // "800x600" splits at index 3 into 800 and 600, while "800x600x2" fails because
            // "600x2" is not a whole number. The bounds, 320 to 16384 wide and 180 to 16384 high,
            // are inclusive.
            if (!value(v) || (x = v.find('x')) == std::string::npos ||
                !parseWhole(v.substr(0, x), o.width) || !parseWhole(v.substr(x + 1), o.height) ||
                o.width < 320 || o.height < 180 || o.width > 16384 || o.height > 16384)
                return fail("--window needs WIDTHxHEIGHT, for example 1280x720");
            o.windowGiven = true;
        } else {
            // There are no positional arguments, so a bare word ends up here too, as does the
            // joined form "--seed=5".
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // These checks wait until the loop is done, so the order of the flags does not matter:
    // "--save-demo --autoplay" passes just as the reverse does.
    if (o.saveDemo && !o.autoplay) return fail("--save-demo is for a demo: it needs --autoplay");
    if (o.autopilot && o.autoplay)
        return fail("--autopilot plays a player's run, --autoplay the demo: choose one");
    if (o.autopilot && !o.inputPath.empty())
        return fail(
            "--autopilot plays by itself: a recording of its run replays with --input alone");
    return o;
}
