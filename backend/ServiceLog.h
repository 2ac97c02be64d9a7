// The engine log, made safe for the server's many request threads: every line goes through
// one lock.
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
};

} // namespace backend
