// partyline-server's settings from its flags and environment (flags win). `usage()` lists
// them; docs/operations.md explains them.
#pragma once

#include "backend/ReplayVerifier.h"
#include "backend/ServiceSettings.h"
#include "backend/http/ApiServer.h"
#include "backend/storage/StoreFactory.h"
#include "engine/net/Result.h"

#include <functional>
#include <string>

namespace backend {

struct ServerOptions {
    ApiServerSettings api;
    ServiceSettings service;
    StoreOptions store;
    /// Replay checks; no programs: records are stored without one.
    VerifierSettings verify;
    std::string database = "partyline.sqlite";
    /// Running without an application key was asked for explicitly.
    bool development = false;
    std::string logFile;
    bool help = false;

    /// `env(name)` returns the variable or null. Errors name the flag and what it needs.
    static eng::net::Result<ServerOptions>
    parse(int argc, const char* const* argv, const std::function<const char*(const char*)>& env);
    static std::string usage();
};

} // namespace backend
