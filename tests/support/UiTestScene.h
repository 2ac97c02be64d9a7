// Helpers for UI tests: a canvas in a fresh scene, pointer gestures fed straight to the UI.
#pragma once

#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiSystem.h"

namespace test {

/// One pointer event handled by the UI now, as if it arrived this frame.
inline void pointer(eng::PointerEvent::Kind kind, eng::Vec2 at, int id = 0) {
    eng::Input::beginFrame();
    eng::Input::pointer({kind, at, id});
    eng::UiSystem::processInput();
    eng::Input::beginFrame();
}

/// Press and release at one place.
inline void click(eng::Vec2 at) {
    pointer(eng::PointerEvent::Kind::Down, at);
    pointer(eng::PointerEvent::Kind::Up, at);
}

} // namespace test
