// The engine log: three levels, an optional file (one line per entry, level first), echo to
// stderr, and an in-memory capture that tests read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);
    /// Writes many entries in order under one lock, with one write to the file and one to
    /// stderr for all of them: for a writer that batches a busy server's lines.
    static void writeAll(const std::vector<LogEntry>& entries);

    /// Appends every later entry to `path` ("INFO text", "WARN text", "ERROR text"). Returns false
    /// when the file cannot be opened.
    static bool openFile(const std::string& path);
    static void closeFile();
    /// Minimum level echoed to stderr; default Warning. Info lines of a long run stay quiet.
    static void setEchoLevel(LogLevel level);
    static void setEchoEnabled(bool on);
    /// The in-memory capture below; on by default. A server that nothing reads back turns it
    /// off rather than keep (and copy) its last entries.
    static void setCaptureEnabled(bool on);

    /// Captured entries, oldest first. The capture keeps the newest entries up to a bound so that
    /// an endless demo run does not grow without limit. Read it while no other thread logs (tests);
    /// the queries below may run alongside writers.
    static const std::vector<LogEntry>& entries();
    static void clearCapture();
    /// True when some captured entry's text equals `text` exactly.
    static bool contains(std::string_view text);
    /// True when some captured entry's text contains `fragment`.
    static bool containsFragment(std::string_view fragment);
    static int count(std::string_view text);

    static const char* levelName(LogLevel level);
};

} // namespace eng
