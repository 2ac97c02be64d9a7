/*
 * Passes a component's routines and delayed calls to Runtime under its own pointer, and marks its
 * life token dead on destruction.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace eng {

Component::~Component() {
    token_->alive = false;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    bumpActivationEpoch();
    // Under an inactive object only the flag changes; refreshActiveInHierarchy reads it on
    // activation.
    if (owner_ && owner_->activeInHierarchy()) onActiveChanged(on);
}

void Component::startRoutine(Routine routine) {
    Runtime::startRoutine(this, std::move(routine));
}
void Component::stopAllRoutines() {
    Runtime::stopRoutines(this);
}

void Component::scheduleCall(std::function<void()> fn, float seconds) {
    Runtime::schedule(this, std::move(fn), seconds);
}

} // namespace eng
