// A standard banner ad at the top of the screen of the scene that holds this component; it goes
// when the scene does.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/ads/AdNetwork.h"

#include <memory>
#include <string>

class AdBanner : public eng::Behaviour {
public:
    /// The banner view; none before the request.
    std::unique_ptr<eng::ads::BannerView> bannerView;
    /// The banner's ad unit id (a deployment setting); set in the scene.
    std::string adUnitId;

    /// Starts the network and requests the banner.
    void start() override;
    /// Creates the banner view at the top of the screen and loads an ad into it.
    void RequestBanner();
    /// Takes the banner off the screen.
    void onDestroy() override;

    const char* typeName() const override { return "AdBanner"; }
};
