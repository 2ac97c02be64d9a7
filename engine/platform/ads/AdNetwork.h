// The advertising network as the game sees it: a banner at an edge of the screen and rewarded
// videos. Every outcome (loaded, failed, opening, reward, closed) is an event that the network
// delivers from poll(), which the frame loop calls on the main thread: handlers may change game
// state and scenes like any frame step, and never run inside a load or show call.
//
// Objects the game creates are its own: dropping a banner view removes the banner, dropping a
// rewarded ad silences every event it had not delivered yet.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng::ads {

/// What an ad request asks beyond the ad unit; the game builds it with no options.
struct AdRequest {};

/// Error codes of a failed load, as mobile ad networks number them.
namespace ErrorCode {
inline constexpr int InternalError = 0;
inline constexpr int InvalidRequest = 1;
inline constexpr int NetworkError = 2;
inline constexpr int NoFill = 3;
} // namespace ErrorCode

struct AdError {
    int code = ErrorCode::InternalError;
    std::string message;
    /// Everything the network says about the failure, for logs.
    std::string fullText() const;
};

struct Reward {
    double amount = 0;
    std::string type;
};

enum class AdSize { Banner };
enum class AdPosition { Top, Bottom };

class BannerView {
public:
    virtual ~BannerView() = default;
    /// Starts loading; the banner shows itself once it has loaded.
    virtual void loadAd(const AdRequest& request) = 0;
    /// Removes the banner from the screen (also done when the view is dropped).
    virtual void destroy() = 0;
    /// The banner is on the screen.
    virtual bool isShowing() const = 0;
};

/// The handlers of a rewarded ad's events; empty ones are skipped.
struct RewardedAdEvents {
    /// `message`: the network's text about the loaded ad (may be empty).
    std::function<void(const std::string& message)> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const AdError&)> onAdFailedToShow;
    std::function<void(const Reward&)> onUserEarnedReward;
    std::function<void()> onAdClosed;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    RewardedAdEvents events;
    /// Starts loading; the outcome is onAdLoaded or onAdFailedToLoad.
    virtual void loadAd(const AdRequest& request) = 0;
    /// Loaded and not shown yet.
    virtual bool isLoaded() const = 0;
    /// Shows the loaded ad: onAdOpening, onUserEarnedReward when watched to the end, then
    /// onAdClosed; onAdFailedToShow when it cannot be shown. An ad shows once.
    virtual void show() = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Starts the network; `onComplete` runs from a later poll(). Requests may follow at once.
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    /// Advances the network by `seconds` of real time and delivers the events that are due.
    virtual void poll(float seconds) = 0;
};

} // namespace eng::ads
