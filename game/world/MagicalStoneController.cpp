/*
 * Each frame hands over to the base class's distance check.
 */
#include "game/world/MagicalStoneController.h"

void MagicalStoneController::update() {
    checkDestroyDistance();
}
