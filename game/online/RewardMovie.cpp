/*
 * Keeps a rewarded ad in hand and turns its events into game state. Both start and update load
 * through LoadRewardAd, which replaces the ad and routes its events to the handlers here. The
 * failed-load and close handlers only raise rewardedAdRetry, and update does the loading. Without
 * an ad network no ad is created, and ShowRewardAd answers false.
 */
#include "game/online/RewardMovie.h"

#include "engine/core/Log.h"
#include "game/online/OnlineServices.h"
#include "game/online/ScoreFormat.h"
#include "game/state/GlobalController.h"

void RewardMovie::start() {
    eng::ads::AdNetwork* network = OnlineServices::ads();
    if (!network) {
        eng::Log::info("RewardMovie: no ad network; no video to offer");
        return;
    }
    network->initialize([] {});
    LoadRewardAd();
}

void RewardMovie::update() {
    if (!rewardedAdRetry) return;
    LoadRewardAd();
    rewardedAdRetry = false;
}

void RewardMovie::LoadRewardAd() {
    // Dropped before the network check, so without a network rewardedAd is null rather than a
    // leftover ad.
    rewardedAd.reset();
    eng::ads::AdNetwork* network = OnlineServices::ads();
    if (!network) return;
    rewardedAd = network->createRewardedAd(adId);
    // The ad belongs to this component: once it is gone the ad and its events go with it, so
    // the handlers never outlive it.
    eng::ads::RewardedAdEvents& e = rewardedAd->events;
    e.onAdLoaded = [this](const std::string& m) { HandleRewardAdLoaded(m); };
    e.onAdFailedToLoad = [this](const eng::ads::AdError& err) { HandleRewardAdFailedToLoad(err); };
    e.onAdOpening = [this] { HandleRewardedAdAdOpened(); };
    e.onAdClosed = [this] { HandleRewardedAdAdClosed(); };
    e.onUserEarnedReward = [this](const eng::ads::Reward& r) { HandleUserEarnedReward(r); };
    e.onAdFailedToShow = [this](const eng::ads::AdError& err) {
        HandleRewardedAdFailedToShow(err);
    };
    // Called last, so that every handler is in place before the load can report.
    rewardedAd->loadAd(eng::ads::AdRequest{});
}

bool RewardMovie::ShowRewardAd() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
        return true;
    }
    eng::Log::info("not loaded");
    return false;
}

void RewardMovie::HandleRewardAdLoaded(const std::string& message) {
    eng::Log::info("HandleRewardAdLoaded event received with message: " + message);
    rewardedAdRetry = false;
}

void RewardMovie::HandleRewardAdFailedToLoad(const eng::ads::AdError& error) {
    eng::Log::info("Load error string: " + error.fullText());
    eng::Log::info("code: " + std::to_string(error.code));
    eng::Log::info("HandleRewardedAdFailedToLoad event received with message: " + error.message);
    if (error.code == 0 || error.code == 2)
        eng::Log::info("error");
    else
        eng::Log::info("error no fill");
    rewardedAdRetry = true;
}

void RewardMovie::HandleRewardedAdAdOpened() {
    eng::Log::info("HandleRewardedAdAdOpened event received");
}

void RewardMovie::HandleRewardedAdFailedToShow(const eng::ads::AdError& error) {
    eng::Log::info("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void RewardMovie::HandleUserEarnedReward(const eng::ads::Reward& reward) {
    eng::Log::info("HandleRewardedAdRewarded event received for " +
                   ScoreFormat::decimal(reward.amount) + " " + reward.type);
    GlobalController::isRewardSuccessed = true;
    // The payout is the run's own getstarcnt; reward.amount is only logged. With 120 stars in
    // total and 15 from the run, the total becomes 135.
    GlobalController::totalstarcnt += GlobalController::getstarcnt;
}

void RewardMovie::HandleRewardedAdAdClosed() {
    eng::Log::info("HandleRewardedAdClosed event received");
    // Loading here would destroy the ad whose event is still being handled, so the flag leaves the
    // load to update.
    rewardedAdRetry = true;
}
