// Command-line flags of the game binary. Parsing never exits by itself: the main reports errors
// (exit code 2) and --help.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool autopilot = false;
    bool saveDemo = false;
    bool help = false;
    bool listSettings = false;
    bool reportFirstFrame = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string scene;
    int64_t frames = -1;
    std::string inputPath;
    std::string recordPath;
    std::string capsulePath;
    std::string dumpStatePath; // "-" = standard output
    std::string screenshotPath;
    std::string logPath;
    std::string settingsPath;
    int width = 1280, height = 720;
    bool windowGiven = false; // --window was on the command line
};

/// Parses argv. On a bad flag or value returns nullopt and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
/// The --help text.
std::string usageText();
