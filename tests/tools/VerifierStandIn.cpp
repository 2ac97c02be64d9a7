// A stand-in for partyline-verify in the service's tests: it names a version and then checks a
// capsule the way its body (what follows the 21 bytes of magic, format and version) asks, either
// served from a booted parent (--serve, through the verifier's own ForkServer) or once per
// process. Each process it starts appends a line to LOG: "boot PID" for a booted parent, "once
// PID" for a one-off check, so a test sees which way a check went.
//
//   verifier_stand_in LOG --version | --serve [limits] | FILE|-
//
// Bodies: "ok" (an answer for the claim of the tests), "hang", "eat" (memory without end),
// "crash" (SIGSEGV), "kill-parent" (served: kills its booted parent, then waits; once: "ok").
#include "apps/partyline-verify/ForkServer.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kVersion = "00000000feedf00d";

void note(const std::string& log, const char* what) {
    std::ofstream(log, std::ios::app) << what << " " << ::getpid() << "\n";
}

int play(const std::vector<uint8_t>& capsule, bool served) {
    std::string body(capsule.begin() + std::min<size_t>(21, capsule.size()), capsule.end());
    if (body == "hang" || (body == "kill-parent" && served)) {
        if (body == "kill-parent") ::kill(::getppid(), SIGKILL);
        for (;;)
            ::pause();
    }
    if (body == "crash") ::raise(SIGSEGV);
    if (body == "eat") {
        // awk doubles a string until it runs out of room, under the limits this process has.
        ::execl("/usr/bin/awk", "awk", "BEGIN { s = \"x\"; while (1) s = s s }", nullptr);
        return 1;
    }
    std::cout << R"({"result":"ok","mileage":100,"characterid":0,"knockout":1,"combo":1,)"
              << R"("stars":0,"frames":60,"ended":true,"digest_ok":true})" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() < 3) return 2;
    const std::string log = args[1];
    if (args[2] == "--version") {
        std::cout << kVersion << "\n";
        return 0;
    }
    if (args[2] == "--serve") {
        verifyserve::Limits limits;
        std::string error;
        if (!verifyserve::parseLimits(args, 3, &limits, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        note(log, "boot");
        return verifyserve::serve(
            0, limits, std::string("ready ") + kVersion,
            [](const std::vector<uint8_t>& c) { return play(c, true); }, nullptr);
    }
    note(log, "once");
    std::vector<uint8_t> capsule;
    int c;
    while ((c = std::getchar()) != EOF)
        capsule.push_back(uint8_t(c));
    return play(capsule, false);
}
