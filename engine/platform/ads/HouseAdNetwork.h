// The game's own ad network: house ads that promote the game itself, served on the device with
// no outside service. It behaves like a mobile network: a load takes a while, then succeeds or
// fails with an error code; a banner shows itself at the top of the screen once loaded; a
// rewarded video plays as a full-screen overlay with a countdown and a close button, pays when
// watched to the end and reports each step as an event. Settings make it fail (any error code,
// no fill, a failed show), so every path of the game's ad handling can be played for real.
//
// The overlay and the banner are UI objects in the scene that is active when they appear
// (canvases above everything else); a scene change takes them away with it. Object names:
// kBannerName, kVideoName, kCloseButtonName (input scripts tap the close button by name).
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/ads/AdNetwork.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class SkeletonData;
}

namespace eng::ads {

struct HouseAdSettings {
    /// Seconds of real time from a load request to its outcome.
    float loadDelay = 1.5f;
    /// 0 or more: every load fails with this code (ErrorCode); below 0: loads succeed.
    int failCode = -1;
    /// Loads find no ad (ErrorCode::NoFill); applies when failCode is below 0.
    bool noFill = false;
    /// Showing a loaded video fails (onAdFailedToShow).
    bool failToShow = false;
    /// Length of a rewarded video in seconds.
    float videoSeconds = 5;
    /// What a video watched to the end pays.
    Reward reward{1, "Reward"};
};

/// The words the network shows around its ads. "{0}" in `countdown` is the whole seconds left.
struct HouseAdTexts {
    std::string badge = "AD";
    std::string countdown = "Reward in {0} s";
    std::string rewarded = "Reward earned!";
    std::string close = "Close";
    /// Puts each of these words, and each creative's headline and body, into the player's
    /// language when an ad is built; empty: shown as written.
    std::function<std::string(const std::string&)> translate;
};

/// One house ad: a headline, a line of text, a picture for the banner and a figure for the video.
struct HouseCreative {
    std::string headline;
    std::string body;
    SpriteRef icon;
    /// Plays its `figureAnimation` (looping) through the video; none: the icon, large.
    std::shared_ptr<const SkeletonData> figure;
    std::string figureAnimation;
    Color accent{0.35f, 0.55f, 0.95f, 1};
};

class HouseAdNetwork : public AdNetwork {
public:
    static constexpr const char* kBannerName = "HouseAdBanner";
    static constexpr const char* kVideoName = "HouseAdVideo";
    static constexpr const char* kCloseButtonName = "HouseAdClose";

    /// `creatives` take turns, one per load; with none the ads show only the headline texts.
    HouseAdNetwork(HouseAdSettings settings, HouseAdTexts texts,
                   std::vector<HouseCreative> creatives);
    ~HouseAdNetwork() override;

    void initialize(std::function<void()> onComplete) override;
    std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
    void poll(float seconds) override;

    /// Changes what later loads and shows do (tests, the debug settings).
    void setSettings(const HouseAdSettings& settings);
    const HouseAdSettings& settings() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace eng::ads
