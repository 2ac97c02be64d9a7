/*
 * Polls the last input device at start and on each update, and swaps the two hint objects only
 * when the answer changes.
 */
#include "engine/ui/DeviceGlyphs.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void DeviceGlyphs::start() {
    apply(Input::lastDevice() == InputDevice::Pad);
}

void DeviceGlyphs::update() {
    apply(Input::lastDevice() == InputDevice::Pad);
}

void DeviceGlyphs::apply(bool pad) {
    // shown_ starts at -1, which matches neither look, so the first call gets past this test.
    if (shown_ == int(pad)) return;
    shown_ = int(pad);
    if (GameObject* k = keyLook.get()) k->setActive(!pad);
    if (GameObject* p = padLook.get()) p->setActive(pad);
    const float height = pad ? padHeight : keyHeight;
    if (height > 0)
        if (auto* rt = gameObject().getComponent<RectTransform>()) rt->sizeDelta.y = height;
}

} // namespace eng
