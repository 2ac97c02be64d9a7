#include "engine/ui/DeviceGlyphs.h"

#include "engine/platform/Input.h"

namespace eng {

void DeviceGlyphs::start() {
    apply(Input::lastDevice() == InputDevice::Pad);
}

void DeviceGlyphs::update() {
    apply(Input::lastDevice() == InputDevice::Pad);
}

void DeviceGlyphs::apply(bool pad) {
    if (shown_ == int(pad)) return;
    shown_ = int(pad);
    if (GameObject* k = keyLook.get()) k->setActive(!pad);
    if (GameObject* p = padLook.get()) p->setActive(pad);
}

} // namespace eng
