/*
 * Switches its own object off; nothing here turns it back on.
 */
#include "game/run/MapNameTextController.h"

void MapNameTextController::setMapNameTextInActive() {
    gameObject().setActive(false);
}
