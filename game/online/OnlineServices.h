// The two outside services of the game, as the platform hands them over: the online backend
// (ranking records and accounts) and the ad network. The game's main installs them at start-up
// and polls them once a frame; game code asks for them here when it needs them and copes with
// their absence (a line in the log, the board's "unavailable" rows, no ads).
#pragma once

#include "engine/net/BackendClient.h"
#include "engine/platform/ads/AdNetwork.h"

#include <memory>

class OnlineServices {
public:
    OnlineServices() = delete;

    /// The backend client, or nullptr when none is installed.
    static eng::net::BackendClient* backend();
    static void setBackend(std::unique_ptr<eng::net::BackendClient> client);

    /// The ad network, or nullptr when none is installed.
    static eng::ads::AdNetwork* ads();
    static void setAds(std::unique_ptr<eng::ads::AdNetwork> network);

    /// Delivers what both services have ready (once per frame, on the main thread): backend
    /// callbacks, ad events. `seconds`: real time since the last poll.
    static void poll(float seconds);

    /// Closes both for the end of the process: never waits for a service that does not
    /// answer (a call still stuck after a moment is left to the exit).
    static void closeForExit();
    /// Drops both services: pending calls are cancelled, ad objects go quiet (tests).
    static void reset();
};
