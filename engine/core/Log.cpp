#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

constexpr size_t kCaptureLimit = 200000;

// Backend workers and the service's threads log too: one lock keeps entries and lines whole.
struct LogState {
    std::mutex mutex;
    std::vector<LogEntry> entries;
    FILE* file = nullptr;
    LogLevel echoLevel = LogLevel::Warning;
    bool echo = true;
    bool capture = true;
};

void capture(LogState& s, LogLevel level, std::string_view text) {
    if (!s.capture) return;
    if (s.entries.size() >= kCaptureLimit) {
        // Drop the oldest half at once: amortised O(1) per entry.
        s.entries.erase(s.entries.begin(), s.entries.begin() + kCaptureLimit / 2);
    }
    s.entries.push_back({level, std::string(text)});
}

LogState& state() {
    static LogState s;
    return s;
}

void appendLine(std::string& out, const LogEntry& e) {
    out.append(Log::levelName(e.level)).append(1, ' ').append(e.text).append(1, '\n');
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
    std::lock_guard lock(s.mutex);
    capture(s, level, text);
    if (s.file) {
        std::fprintf(s.file, "%s %.*s\n", levelName(level), int(text.size()), text.data());
        std::fflush(s.file);
    }
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "%s %.*s\n", levelName(level), int(text.size()), text.data());
    }
}

void Log::writeAll(const std::vector<LogEntry>& entries) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::string toFile;
    std::string toEcho;
    for (const LogEntry& e : entries) {
        capture(s, e.level, e.text);
        if (s.file) appendLine(toFile, e);
        if (s.echo && e.level >= s.echoLevel) appendLine(toEcho, e);
    }
    if (!toFile.empty()) {
        std::fwrite(toFile.data(), 1, toFile.size(), s.file);
        std::fflush(s.file);
    }
    if (!toEcho.empty()) std::fwrite(toEcho.data(), 1, toEcho.size(), stderr);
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
    FILE* f = std::fopen(path.c_str(), "w");
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = f;
    return f != nullptr;
}

void Log::closeFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::setEchoLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echoLevel = level;
}
void Log::setEchoEnabled(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

void Log::setCaptureEnabled(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.capture = on;
}

const std::vector<LogEntry>& Log::entries() {
    return state().entries;
}
void Log::clearCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
}

bool Log::contains(std::string_view text) {
    return count(text) > 0;
}

bool Log::containsFragment(std::string_view fragment) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& e : s.entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::count(std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (const auto& e : s.entries)
        if (e.text == text) ++n;
    return n;
}

} // namespace eng
