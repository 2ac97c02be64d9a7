// Which backend client serves the game's board and accounts: the online service when the
// settings name one, else the embedded service on a file in the data folder. Only the
// application links a backend; the game and its content see the client interface alone.
#pragma once

#include "engine/net/BackendClient.h"

#include <memory>

namespace partyline {

/// The client the settings ask for. Settings must be read and the data folder set.
std::unique_ptr<eng::net::BackendClient> chooseBackend();

} // namespace partyline
