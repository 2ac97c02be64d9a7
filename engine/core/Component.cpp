#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace eng {

Component::~Component() {
    token_->alive = false;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->activeInHierarchy()) onActiveChanged(on);
}

void Component::scheduleCall(std::function<void()> fn, float seconds) {
    Runtime::schedule(this, std::move(fn), seconds);
}

} // namespace eng
