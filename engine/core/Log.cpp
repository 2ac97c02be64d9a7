#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {

constexpr size_t kCaptureLimit = 200000;

struct LogState {
    std::vector<LogEntry> entries;
    FILE* file = nullptr;
    LogLevel echoLevel = LogLevel::Warning;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Warning:
        return "WARN";
    case LogLevel::Error:
        return "ERROR";
    }
    return "INFO";
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    if (s.entries.size() >= kCaptureLimit) {
        // Drop the oldest half at once: amortised O(1) per entry.
        s.entries.erase(s.entries.begin(), s.entries.begin() + kCaptureLimit / 2);
    }
    s.entries.push_back({level, std::string(text)});
    if (s.file) {
        std::fprintf(s.file, "%s %.*s\n", levelName(level), int(text.size()), text.data());
        std::fflush(s.file);
    }
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "%s %.*s\n", levelName(level), int(text.size()), text.data());
    }
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

bool Log::openFile(const std::string& path) {
    closeFile();
    state().file = std::fopen(path.c_str(), "w");
    return state().file != nullptr;
}

void Log::closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void Log::setEchoLevel(LogLevel level) {
    state().echoLevel = level;
}
void Log::setEchoEnabled(bool on) {
    state().echo = on;
}

const std::vector<LogEntry>& Log::entries() {
    return state().entries;
}
void Log::clearCapture() {
    state().entries.clear();
}

bool Log::contains(std::string_view text) {
    return count(text) > 0;
}

bool Log::containsFragment(std::string_view fragment) {
    for (const auto& e : state().entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::count(std::string_view text) {
    int n = 0;
    for (const auto& e : state().entries)
        if (e.text == text) ++n;
    return n;
}

} // namespace eng
