/*
 * Keeps one backend client and one ad network in a single static holder that all the methods
 * share. The setters take ownership; the getters lend raw pointers, which a later set or reset
 * leaves dangling, so callers should ask again rather than store them.
 */
#include "game/online/OnlineServices.h"

#include "engine/core/Log.h"

namespace {

struct Installed {
    std::unique_ptr<eng::net::BackendClient> backend;
    std::unique_ptr<eng::ads::AdNetwork> ads;
};

Installed& installed() {
    static Installed i;
    return i;
}

} // namespace

eng::net::BackendClient* OnlineServices::backend() {
    return installed().backend.get();
}

void OnlineServices::setBackend(std::unique_ptr<eng::net::BackendClient> client) {
    installed().backend = std::move(client);
}

eng::ads::AdNetwork* OnlineServices::ads() {
    return installed().ads.get();
}

void OnlineServices::setAds(std::unique_ptr<eng::ads::AdNetwork> network) {
    installed().ads = std::move(network);
}

void OnlineServices::poll(float seconds) {
    if (auto* b = installed().backend.get()) b->poll();
    if (auto* a = installed().ads.get()) a->poll(seconds);
}

void OnlineServices::closeForExit() {
    installed().ads.reset();
    auto& backend = installed().backend;
    // close gets up to 900 ms. When it returns false, release gives up ownership, so the reset
    // below finds null and runs no destructor.
    if (backend && !backend->close(std::chrono::milliseconds(900))) {
        // Destroying it would wait for the stuck call's own time limit; the process is ending,
        // and takes the call with it.
        eng::Log::warning("Online: a call to the service is still waiting for an answer; "
                          "quitting without it");
        (void)backend.release();
    }
    backend.reset();
}

void OnlineServices::reset() {
    installed().ads.reset();
    installed().backend.reset();
}
