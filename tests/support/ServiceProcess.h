// partyline-server as a child process, as deployment runs it, for the tests and benchmarks that
// need the real program: a free loopback port, the server's output in a file, /health polled
// until it answers, SIGTERM and a wait at the end. Header-only: the service's tests use it too.
#pragma once

#include "FreePort.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testsupport {

class ServiceProcess {
public:
    /// Starts `program --port P args...` with `environment` set, its output into `output`.
    ServiceProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::string& output,
                   const std::vector<std::pair<std::string, std::string>>& environment = {})
        : port_(freeLoopbackPort()) {
        std::vector<std::string> all{program, "--port", std::to_string(port_)};
        all.insert(all.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            if (FILE* f = std::fopen(output.c_str(), "w")) {
                ::dup2(::fileno(f), 1);
                ::dup2(::fileno(f), 2);
            }
            for (const auto& [name, value] : environment)
                ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            for (auto& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            std::_Exit(127);
        }
    }
    ~ServiceProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    /// True once /health answers 200, within `limit`.
    bool healthy(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        httplib::Client http("127.0.0.1", port_);
        http.set_connection_timeout(0, 200000);
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            auto r = http.Get("/health");
            if (r && r->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int port_;
    pid_t pid_ = -1;
};

} // namespace testsupport
