// The server's log: the engine log made safe for many threads, and, while a Writer runs, kept
// off the threads that serve requests: a line is queued and the writer's thread writes the
// queue in batches (one write for many lines), so an event loop never waits for a disk, a pipe
// or the lock of another thread's write.
#pragma once

#include "engine/core/Log.h"

#include <functional>
#include <string_view>

namespace backend {

class ServiceLog {
public:
    static void write(eng::LogLevel level, std::string_view text);
    static void info(std::string_view text) { write(eng::LogLevel::Info, text); }
    static void warning(std::string_view text) { write(eng::LogLevel::Warning, text); }
    static void error(std::string_view text) { write(eng::LogLevel::Error, text); }
    /// A sink for ServiceSettings::log and ApiServer that writes here.
    static std::function<void(eng::LogLevel, std::string_view)> sink();

    /// While one lives, lines are written by its thread, in the order they were queued, a
    /// moment after they were (kGather below); none is dropped: when the queue is long (the
    /// output blocks) writers wait for room. Its end writes out what is queued. Without one
    /// every line is written at once by the thread that logs it.
    class Writer {
    public:
        Writer();
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

    private:
        bool owns_ = false; // false: another writer was running already
    };
};

} // namespace backend
