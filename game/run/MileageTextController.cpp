/*
 * Copies the run's total mileage into the label every frame, as plain digits without a unit.
 */
#include "game/run/MileageTextController.h"

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/state/GlobalController.h"

#include <string>

void MileageTextController::awake() {
    mileagetext = gameObject().getComponent<eng::Label>();
    if (!mileagetext)
        eng::Log::error("MileageTextController: no label on '" + gameObject().name() + "'");
    // Filled here too, so the text does not wait for the first update.
    setMileageText();
}

void MileageTextController::update() {
    setMileageText();
}

void MileageTextController::setMileageText() {
    if (eng::Label* l = mileagetext.get())
        l->text = std::to_string(GlobalController::gettotalmileage);
}
