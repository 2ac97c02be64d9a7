/*
 * Deactivates the object it sits on once the flash is over.
 */
#include "game/run/MagicalPowerFlashController.h"

void MagicalPowerFlashController::endOfFlash() {
    gameObject().setActive(false);
}
