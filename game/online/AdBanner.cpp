/*
 * Owns at most one banner view: start initialises the network and requests the banner, and
 * onDestroy releases it. With no ad network, no view is created.
 */
#include "game/online/AdBanner.h"

#include "engine/core/Log.h"
#include "game/online/OnlineServices.h"

void AdBanner::start() {
    eng::ads::AdNetwork* network = OnlineServices::ads();
    if (!network) {
        eng::Log::info("AdBanner: no ad network; the banner stays empty");
        return;
    }
    network->initialize([] {});
    RequestBanner();
}

void AdBanner::RequestBanner() {
    eng::ads::AdNetwork* network = OnlineServices::ads();
    if (!network) return;
    // On a repeated request the old view is taken down before its replacement is created.
    if (bannerView) bannerView->destroy();
    bannerView =
        network->createBanner(adUnitId, eng::ads::AdSize::Banner, eng::ads::AdPosition::Top);
    bannerView->loadAd(eng::ads::AdRequest{});
}

void AdBanner::onDestroy() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}
