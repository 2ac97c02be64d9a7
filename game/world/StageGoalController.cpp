/*
 * Logs the tag and layer name of whatever enters the goal's trigger.
 */
#include "game/world/StageGoalController.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

void StageGoalController::onTriggerEnter(eng::GameObject& other) {
    eng::Log::info("tag:" + other.tag() + ":" + eng::Layers::name(other.layer()));
}
