/*
 * Finds the camera to draw with and converts between world units, output pixels and the UI canvas.
 * pixelsPerUnit() sets the scale, worldToOutput() builds the transform on it, and the other
 * conversions use that transform or its inverse. An output size without positive sides is replaced
 * by the display's.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/render/Display.h"
#include "engine/render/Letterbox.h"

namespace eng {

namespace {
Vec2 outputOr(Vec2 s) {
    return (s.x > 0 && s.y > 0) ? s : Display::size();
}

Camera* firstCamera(const std::vector<std::unique_ptr<GameObject>>& list) {
    for (auto& o : list) {
        // An inactive object is skipped with its whole subtree, while a disabled camera still has
        // its children searched.
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
        if (auto* c = firstCamera(o->children())) return c;
    }
    return nullptr;
}
} // namespace

Camera* Camera::of(const Scene& scene) {
    return firstCamera(scene.roots());
}

Camera* Camera::main() {
    if (Scene* a = SceneManager::activeScene())
        if (Camera* c = of(*a)) return c;
    for (auto& s : SceneManager::openScenes())
        if (Camera* c = of(*s)) return c;
    return nullptr;
}

float Camera::pixelsPerUnit(Vec2 outputSize) const {
    Vec2 s = outputOr(outputSize);
    float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    float shown = s.y;
    // With minAspect 1.6 an 800 x 1000 output counts as 500 high. At orthographicSize 5 that gives
    // 50 pixels per unit, so 16 units fit across and 20 down.
    if (minAspect > 0 && s.x < s.y * minAspect) shown = s.x / minAspect;
    return shown / (2 * half);
}

Affine Camera::worldToOutput(Vec2 outputSize) const {
    Vec2 s = outputOr(outputSize);
    float ppu = pixelsPerUnit(s);
    // The camera is drawn from where it frames what is drawn (see GameObject::setDrawShift).
    Vec2 p = transform().position().xy() + gameObject().drawShiftInHierarchy();
    // Inverse of the camera's own placement (translation and rotation, not scale), then units
    // to pixels with y turned down and the camera at the centre of the output.
    Affine view = Affine::trs(p, transform().rotation(), {1, 1}).inverse();
    Affine toPixels{ppu, 0, 0, -ppu, s.x * 0.5f, s.y * 0.5f};
    return toPixels * view;
}

Bounds Camera::viewBounds(Vec2 outputSize) const {
    Vec2 s = outputOr(outputSize);
    Affine inv = worldToOutput(s).inverse();
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    // All four corners are needed, because a rotated camera can have its extremes at any of them.
    for (Vec2 c : {Vec2{0, 0}, Vec2{s.x, 0}, s, Vec2{0, s.y}}) {
        Vec2 w = inv.apply(c);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
    }
    return b;
}

Vec2 Camera::worldToCanvas(Vec3 world, Vec2 outputSize) const {
    Vec2 s = outputOr(outputSize);
    return Letterbox::fit(s).toCanvas(worldToOutput(s).apply(world.xy()));
}

Vec2 Camera::canvasToWorld(Vec2 canvas, Vec2 outputSize) const {
    Vec2 s = outputOr(outputSize);
    return worldToOutput(s).inverse().apply(Letterbox::fit(s).toOutput(canvas));
}

} // namespace eng
