#include "backend/ServiceLog.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {
namespace {

/// How long the writer lets lines gather after a batch: a busy server's lines then go out a
/// few hundred at a time, and a line waits at most about this long.
constexpr std::chrono::milliseconds kGather{2};
/// Queued text past which threads that log wait for the writer (an output that blocks).
constexpr size_t kMaxQueuedBytes = 8 << 20;

struct Queue {
    std::mutex mutex;
    std::condition_variable wake; // the writer: lines or the end
    std::condition_variable room; // threads that log: the queue was written
    std::vector<eng::LogEntry> lines;
    size_t bytes = 0;
    bool running = false;
    bool ending = false;
    bool writerWaits = false;
    std::thread thread;
};

Queue& queue() {
    static Queue q;
    return q;
}

void writeQueued() {
    Queue& q = queue();
    std::vector<eng::LogEntry> batch;
    std::unique_lock lock(q.mutex);
    for (;;) {
        if (q.lines.empty()) {
            if (q.ending) return;
            q.writerWaits = true;
            q.wake.wait(lock, [&] { return !q.lines.empty() || q.ending; });
            q.writerWaits = false;
            continue;
        }
        batch.swap(q.lines);
        q.bytes = 0;
        q.room.notify_all();
        lock.unlock();
        eng::Log::writeAll(batch);
        batch.clear();
        lock.lock();
        // The gather ends early at a stop, which then finds every line queued so far.
        q.wake.wait_for(lock, kGather, [&] { return q.ending; });
    }
}

} // namespace

void ServiceLog::write(eng::LogLevel level, std::string_view text) {
    Queue& q = queue();
    {
        std::unique_lock lock(q.mutex);
        if (q.running) {
            q.room.wait(lock, [&] { return q.bytes < kMaxQueuedBytes || !q.running; });
            if (q.running) {
                q.lines.push_back({level, std::string(text)});
                q.bytes += text.size();
                // Only a writer that sleeps needs waking; one that gathers comes back itself.
                if (q.writerWaits) q.wake.notify_one();
                return;
            }
        }
    }
    eng::Log::write(level, text);
}

std::function<void(eng::LogLevel, std::string_view)> ServiceLog::sink() {
    return [](eng::LogLevel level, std::string_view text) { write(level, text); };
}

ServiceLog::Writer::Writer() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    if (q.running) return; // one writer at a time; a second one adds nothing
    owns_ = true;
    q.running = true;
    q.ending = false;
    q.thread = std::thread(writeQueued);
}

ServiceLog::Writer::~Writer() {
    if (!owns_) return;
    Queue& q = queue();
    std::thread writer;
    {
        std::lock_guard lock(q.mutex);
        q.ending = true;
        writer = std::move(q.thread);
    }
    q.wake.notify_one();
    writer.join();
    std::lock_guard lock(q.mutex);
    // Lines queued while the writer wrote its last batch are written here, in order.
    std::vector<eng::LogEntry> rest;
    rest.swap(q.lines);
    q.bytes = 0;
    q.running = false;
    q.room.notify_all();
    eng::Log::writeAll(rest);
}

} // namespace backend
