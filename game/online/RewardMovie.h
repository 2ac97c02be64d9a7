// The result screen's rewarded video: keeps one ad loaded, shows it on request, and when the
// viewer earns the reward pays the run's stars a second time and raises
// GlobalController::isRewardSuccessed for the result screen. A failed load or a closed ad loads
// a new one on the next frame, as long as the reward object is active.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/ads/AdNetwork.h"

#include <memory>
#include <string>

class RewardMovie : public eng::Behaviour {
public:
    /// The current ad; replaced by every load.
    std::unique_ptr<eng::ads::RewardedAd> rewardedAd;
    /// The rewarded-video ad unit id (a deployment setting); set in the scene.
    std::string adId;
    /// A new load is due on the next frame.
    bool rewardedAdRetry = false;

    /// Starts the network and the first load.
    void start() override;
    /// The retry check.
    void update() override;

    /// Drops the current ad and loads a new one.
    void LoadRewardAd();
    /// Shows the loaded ad; false (logged "not loaded") when none is loaded.
    bool ShowRewardAd();

    void HandleRewardAdLoaded(const std::string& message);
    void HandleRewardAdFailedToLoad(const eng::ads::AdError& error);
    void HandleRewardedAdAdOpened();
    void HandleRewardedAdFailedToShow(const eng::ads::AdError& error);
    void HandleUserEarnedReward(const eng::ads::Reward& reward);
    void HandleRewardedAdAdClosed();

    const char* typeName() const override { return "RewardMovie"; }
};
