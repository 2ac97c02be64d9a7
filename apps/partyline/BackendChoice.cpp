/*
 * Copies the service settings, data folder and call timeout into one plain struct, reading them
 * afresh at each call, and leaves the choice between online and embedded client to the factory,
 * which looks only at the address.
 */
#include "BackendChoice.h"

#include "backend/BackendClientFactory.h"
#include "content/online/OnlineSetup.h"
#include "engine/platform/FileArea.h"
#include "engine/platform/Settings.h"

namespace partyline {

std::unique_ptr<eng::net::BackendClient> chooseBackend() {
    backend::BackendClientSettings b;
    b.serviceAddress = eng::Settings::getString(content::online::kServiceAddress);
    b.appKey = eng::Settings::getString(content::online::kAppKey);
    b.pinnedCertificateFile = eng::Settings::getString(content::online::kPinnedCertificate);
    b.dataDir = eng::FileArea::directory();
    b.timeout = content::online::callTimeout();
    return backend::BackendClientFactory::create(b);
}

} // namespace partyline
