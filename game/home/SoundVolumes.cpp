/*
 * Holds two file-local volumes and hands them out by reference, so a caller's write changes the
 * stored value directly.
 */
#include "game/home/SoundVolumes.h"

namespace SoundVolumes {

namespace {
constexpr float kStartVolume = 0.1f;
float g_bgm = kStartVolume;
float g_se = kStartVolume;
} // namespace

float& bgm() {
    return g_bgm;
}

float& se() {
    return g_se;
}

void restoreStartValues() {
    g_bgm = kStartVolume;
    g_se = kStartVolume;
}

} // namespace SoundVolumes
