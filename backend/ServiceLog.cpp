#include "backend/ServiceLog.h"

#include <mutex>

namespace backend {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

} // namespace

void ServiceLog::write(eng::LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex());
    eng::Log::write(level, text);
}

std::function<void(eng::LogLevel, std::string_view)> ServiceLog::sink() {
    return [](eng::LogLevel level, std::string_view text) { write(level, text); };
}

} // namespace backend
