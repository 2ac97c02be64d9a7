/*
 * Declares the settings of the online service and the ads, and turns their values into running
 * objects. defineSettings has to run before the values are read; startAds then reads the house ad
 * settings once and gives the finished network to OnlineServices. callTimeout reads its setting
 * again on each call. stopServices closes what OnlineServices holds at exit.
 */
#include "content/online/OnlineSetup.h"

#include "content/art/characters/CharacterArt.h"
#include "content/home/RosterTexts.h"
#include "engine/platform/Settings.h"
#include "engine/platform/ads/HouseAdNetwork.h"
#include "game/online/OnlineServices.h"
#include "game/state/GameText.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace content::online {

// The type of each default matters: whole numbers are given as int64_t and read with getInt,
// fractions as double and read with getDouble. Texts are wrapped in std::string so that a literal
// is not taken for another type.
void defineSettings() {
    eng::Settings::define(
        kServiceAddress, std::string(),
        "Online board and accounts: the address of partyline-server "
        "(\"https://host:port\"); empty: the embedded service in the data folder");
    eng::Settings::define(kAppKey, std::string(),
                          "Online board and accounts: the application key the service expects");
    eng::Settings::define(kPinnedCertificate, std::string(),
                          "Online board and accounts: a PEM certificate file to trust for the "
                          "service's https instead of the system's store (a self-hosted "
                          "service); empty: the system's store");
    eng::Settings::define(kTimeoutSeconds, int64_t(10),
                          "Online board and accounts: seconds a call may take before it fails");
    eng::Settings::define(kBannerUnitId, std::string("house-banner-result"),
                          "Ads: the banner's ad unit id (empty: no banner loads)");
    eng::Settings::define(kRewardedUnitId, std::string("house-rewarded-result"),
                          "Ads: the rewarded video's ad unit id (empty: no video loads)");
    eng::Settings::define(kHouseLoadDelay, 1.5,
                          "House ads: seconds from a load request to its outcome");
    eng::Settings::define(kHouseFailCode, int64_t(-1),
                          "House ads: 0 or more makes every load fail with that error code "
                          "(0 internal, 1 invalid request, 2 network, 3 no fill); -1: loads work");
    eng::Settings::define(kHouseNoFill, false, "House ads: every load finds no ad (no fill)");
    eng::Settings::define(kHouseFailToShow, false, "House ads: showing a loaded video fails");
    eng::Settings::define(kHouseVideoSeconds, 5.0,
                          "House ads: length of a rewarded video in seconds");
}

namespace {

// Values are copied out of the settings here, so a later change to them does not reach a network
// that has already been made.
std::unique_ptr<eng::ads::AdNetwork> makeHouseNetwork() {
    eng::ads::HouseAdSettings s;
    // A negative delay is raised to 0. The video length below is likewise held to at least half a
    // second, so a setting of 0 gives 0.5.
    s.loadDelay = float(std::max(0.0, eng::Settings::getDouble(kHouseLoadDelay)));
    s.failCode = int(eng::Settings::getInt(kHouseFailCode));
    s.noFill = eng::Settings::getBool(kHouseNoFill);
    s.failToShow = eng::Settings::getBool(kHouseFailToShow);
    s.videoSeconds = float(std::max(0.5, eng::Settings::getDouble(kHouseVideoSeconds)));

    eng::ads::HouseAdTexts texts;
    texts.badge = "広告";
    texts.countdown = "あと{0}秒で報酬ゲット！";
    texts.rewarded = "報酬を獲得しました！";
    texts.close = "閉じる";
    // The network is made once, before the save file says which language the player reads: its
    // words are written in Japanese and put in the player's language each time an ad is shown.
    auto english = std::make_shared<std::unordered_map<std::string, std::string>>();
    // The Japanese text itself is the lookup key, so this loop has to come after the four texts
    // are assigned. A text changed afterwards would no longer be found.
    for (const std::string* t : {&texts.badge, &texts.countdown, &texts.rewarded, &texts.close})
        (*english)[*t] = gametext::tr(*t, GlobalController::ENGLISH);

    // The house ads promote the roster: a few characters in turn, each with its own colours.
    std::vector<eng::ads::HouseCreative> creatives;
    // Each promoted character adds its Japanese headline and body to the creative and their
    // English versions to the map under those same strings. Both sides come from the same
    // functions, which keeps the keys matching.
    for (int n : home::kPromotedCharacters) {
        eng::ads::HouseCreative c;
        c.headline = home::promotionHeadline(GlobalController::JAPANESE, n);
        c.body = home::promotionBody(GlobalController::JAPANESE, n);
        (*english)[c.headline] = home::promotionHeadline(GlobalController::ENGLISH, n);
        (*english)[c.body] = home::promotionBody(GlobalController::ENGLISH, n);
        c.icon = art::faceIcon(n);
        c.figure = art::characterSkeleton(n);
        c.figureAnimation = art::anim::Run;
        c.accent = art::characterColor(n);
        creatives.push_back(std::move(c));
    }
    // The lambda holds the map through a shared pointer, which keeps it alive after this function
    // returns. The language is read on each call, and a text without an entry is shown in
    // Japanese.
    texts.translate = [english](const std::string& japanese) {
        if (GlobalController::langsetting != GlobalController::ENGLISH) return japanese;
        auto it = english->find(japanese);
        return it == english->end() ? japanese : it->second;
    };
    return std::make_unique<eng::ads::HouseAdNetwork>(s, texts, std::move(creatives));
}

} // namespace

std::chrono::seconds callTimeout() {
    // Beyond a day a limit means "wait": larger counts would overflow the clock and fail every
    // call at once.
    constexpr int64_t kLongestTimeout = 24 * 60 * 60;
    // At least one second is kept as well: 0 or a negative setting becomes 1, the default 10
    // passes unchanged, and 100000 becomes 86400.
    return std::chrono::seconds(
        std::clamp<int64_t>(eng::Settings::getInt(kTimeoutSeconds), 1, kLongestTimeout));
}

// The settings must be defined, and any settings file read, before this call, because the network
// takes its values while it is being made.
void startAds() {
    OnlineServices::setAds(makeHouseNetwork());
}

void stopServices() {
    OnlineServices::closeForExit();
}

} // namespace content::online
