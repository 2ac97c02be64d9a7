// The page's backend client: the service's protocol over the browser's fetch, to the
// partyline-server that served the page unless the settings name another address.
#pragma once

#include "engine/net/BackendClient.h"

#include <memory>

namespace partyline {

/// Settings must be read and the data folder set.
std::unique_ptr<eng::net::BackendClient> makeWebBackend(const std::string& dataDir);

} // namespace partyline
