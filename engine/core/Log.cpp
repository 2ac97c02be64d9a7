#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace eng {
namespace {

constexpr size_t kCaptureLimit = 200000;
constexpr size_t kKeptBufferBytes = 64 * 1024;

// Backend workers and the service's threads log too: one lock keeps entries and lines whole.
struct LogState {
    std::mutex mutex;
    std::vector<LogEntry> entries;
    FILE* file = nullptr;
    LogLevel echoLevel = LogLevel::Warning;
    bool echo = true;
    bool capture = true;
    // What the next write sends to the file and to stderr, kept between writes.
    std::string toFile;
    std::string toEcho;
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

void appendLine(std::string& out, LogLevel level, std::string_view text) {
    out.append(Log::levelName(level)).append(1, ' ').append(text).append(1, '\n');
}

/// The one way lines reach the capture, the file and stderr, under the caller's lock: each
/// output gets all the lines in one write (so a batch is one write, and a line never mixes with
/// another thread's), in the order given.
template <class Lines> void writeLocked(LogState& s, const Lines& lines) {
    std::string& toFile = s.toFile;
    std::string& toEcho = s.toEcho;
    for (const auto& line : lines) {
        capture(s, line.level, line.text);
        if (s.file) appendLine(toFile, line.level, line.text);
        if (s.echo && line.level >= s.echoLevel) appendLine(toEcho, line.level, line.text);
    }
    if (!toFile.empty()) {
        std::fwrite(toFile.data(), 1, toFile.size(), s.file);
        std::fflush(s.file);
    }
    if (!toEcho.empty()) std::fwrite(toEcho.data(), 1, toEcho.size(), stderr);
    // The buffers are kept for the next lines, but not the room of a rare huge batch.
    for (std::string* out : {&toFile, &toEcho}) {
        out->clear();
        if (out->capacity() > kKeptBufferBytes) out->shrink_to_fit();
    }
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
    struct Line {
        LogLevel level;
        std::string_view text;
    };
    const Line line[1] = {{level, text}};
    auto& s = state();
    std::lock_guard lock(s.mutex);
    writeLocked(s, line);
}

void Log::writeAll(const std::vector<LogEntry>& entries) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    writeLocked(s, entries);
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
