/*
 * Opens a scene-supplied address on a press and logs a warning if that fails.
 */
#include "game/home/PrivacyPolicyButtonContoller.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

void PrivacyPolicyButtonContoller::onPressed() {
    if (url.empty()) return;
    if (!eng::Device::openUrl(url)) eng::Log::warning("Could not open " + url);
}
