// The game's outside services as the settings describe them: the online board and accounts (the
// service at "online.serviceAddress", or the embedded one on a file in the data folder) and the
// house ad network, with the ad unit ids the ad components use. Which backend client serves the
// board is the application's choice (BootOptions::makeBackend); the settings it reads are here.
#pragma once

#include <chrono>
#include <string>

namespace content::online {

inline constexpr const char* kServiceAddress = "online.serviceAddress";
inline constexpr const char* kAppKey = "online.appKey";
inline constexpr const char* kPinnedCertificate = "online.pinnedCertificate";
inline constexpr const char* kTimeoutSeconds = "online.timeoutSeconds";
inline constexpr const char* kBannerUnitId = "ads.bannerUnitId";
inline constexpr const char* kRewardedUnitId = "ads.rewardedUnitId";
inline constexpr const char* kHouseLoadDelay = "ads.house.loadDelaySeconds";
inline constexpr const char* kHouseFailCode = "ads.house.failCode";
inline constexpr const char* kHouseNoFill = "ads.house.noFill";
inline constexpr const char* kHouseFailToShow = "ads.house.failToShow";
inline constexpr const char* kHouseVideoSeconds = "ads.house.videoSeconds";

/// Defines the settings above with their defaults (before a settings file is read).
void defineSettings();
/// The call time limit the settings ask for, held between a second and a day.
std::chrono::seconds callTimeout();
/// Installs the house ad network (OnlineServices) from the settings.
void startAds();
/// Drops both services (before exit).
void stopServices();

} // namespace content::online
