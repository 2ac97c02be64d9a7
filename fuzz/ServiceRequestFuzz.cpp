// The service's request handling under fuzzed requests: method, path, headers and body go
// through the same routes as on the wire, in process, on a real SQLite store. Whatever comes in,
// the answer is a JSON object with a status the API knows, and an error answer carries a code.
//
// Input: the first line is "METHOD TARGET"; header lines "Name: value" follow up to an empty
// line; the rest is the body. A line "key" among the headers stands for the right application
// key, so most inputs get past the key check.
#include "backend/Service.h"
#include "backend/ServiceSettings.h"
#include "backend/http/ApiRoutes.h"
#include "backend/storage/StoreFactory.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char* const kKey = "fuzz-key-0123456789";

struct World {
    std::string dir;
    std::unique_ptr<backend::Service> service;
    std::unique_ptr<backend::ApiRoutes> routes;

    World() {
        dir = (std::filesystem::temp_directory_path() /
               ("partyline-fuzz-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::create_directories(dir);
        backend::StoreOptions store;
        store.sqliteFullSync = false;
        backend::ServiceSettings settings;
        settings.passwordHashing = backend::PasswordHashing::TestOnlyFast;
        service = std::make_unique<backend::Service>(
            backend::StoreFactory::open(dir + "/fuzz.sqlite", store), settings);
        routes = std::make_unique<backend::ApiRoutes>(*service, std::string(kKey), 0, 0, nullptr);
    }
    ~World() {
        routes.reset();
        service.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& world() {
    static World w;
    return w;
}

backend::ApiRequest requestFrom(const std::string& in) {
    backend::ApiRequest r;
    r.remoteAddress = "127.0.0.1";
    size_t at = 0;
    auto line = [&](std::string& out) {
        if (at >= in.size()) return false;
        const size_t end = std::min(in.find('\n', at), in.size());
        out = in.substr(at, end - at);
        at = end + 1;
        return true;
    };
    std::string first;
    line(first);
    const size_t space = first.find(' ');
    r.method = first.substr(0, space);
    r.target = space == std::string::npos ? "/" : first.substr(space + 1);
    std::string h;
    while (line(h) && !h.empty()) {
        if (h == "key") {
            r.headers.emplace_back("X-Partyline-App-Key", kKey);
            continue;
        }
        const size_t colon = h.find(':');
        r.headers.emplace_back(h.substr(0, colon),
                               colon == std::string::npos ? "" : h.substr(colon + 1));
    }
    if (at < in.size()) r.body = in.substr(at);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const backend::ApiAnswer a =
        world().routes->handle(requestFrom(std::string(reinterpret_cast<const char*>(data), size)));
    const auto j = nlohmann::json::parse(a.body, nullptr, false);
    const bool known = a.status == 200 || a.status == 201 || (a.status >= 400 && a.status < 600);
    const bool errorShaped =
        a.status < 400 || (j.is_object() && j.contains("error") && j["error"].is_object() &&
                           j["error"].value("code", std::string()) != "");
    if (!known || !j.is_object() || !errorShaped) {
        std::fprintf(stderr, "bad answer %d: %s\n", a.status, a.body.c_str());
        std::abort();
    }
    return 0;
}
