/*
 * Turns the open scenes and the UI into draw lists and submits them to a render target. Display
 * frames and captures share drawFrame, so both show the same content and both overwrite the last
 * frame's counts. The world and UI lists live in one shared state and are refilled each time,
 * while paint uses a list of its own and leaves that state alone.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace eng {

namespace {

struct RenderState {
    DrawList world, ui;
    FrameStats last;
    std::function<void()> presented;
};
RenderState& rs() {
    // Never destroyed: other statics' destructors may still reach it at exit.
    static RenderState* s = new RenderState();
    return *s;
}

// Walks the tree parent first. A destroyed or inactive object ends the walk for its whole subtree,
// and `shift` is passed by value, so a child's draw shift adds to its ancestors' without reaching
// its siblings.
void collectWorld(const GameObject& o, DrawList& list, Vec2 shift) {
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    shift += o.drawShift();
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* d = dynamic_cast<WorldDrawable*>(c.get())) {
            // Set again before each drawable, because a draw may change the list's shift for its
            // own additions.
            list.setShift(shift);
            d->draw(list);
        }
    }
    for (auto& ch : o.children())
        collectWorld(*ch, list, shift);
}

// One frame into `target`, which is drawn at `ss` times the output size.
void drawFrame(RenderTarget& target, Vec2 output, int ss) {
    auto& s = rs();
    s.last = {};
    target.resetCounters();
    // Cameras and the letterbox work in enlarged pixels from here on: a 1920x1200 output at 2 is
    // drawn as 3840x2400.
    Vec2 draw = output * float(ss);

    const auto& scenes = SceneManager::openScenes();
    bool cleared = false;
    for (auto& scene : scenes) {
        Camera* cam = Camera::of(*scene);
        if (!cam) continue;
        // The first scene with a camera always clears; a later one clears only when its camera
        // asks for a solid colour, and otherwise draws over the scenes before it.
        if (!cleared || cam->clearFlags == Camera::Clear::SolidColor)
            target.clear(cam->backgroundColor);
        cleared = true;
        // One list serves the scenes in turn, so each is sorted and submitted before the next
        // clear. Clearing also resets scale and view, which is why they are set afterwards.
        s.world.clear();
        s.world.setPixelScale(cam->pixelsPerUnit(draw));
        s.world.setView(cam->viewBounds(draw));
        for (auto& root : scene->roots())
            collectWorld(*root, s.world, {});
        s.world.setShift({});
        s.world.sort();
        s.last.batches += s.world.batches().size();
        s.last.vertices += s.world.vertices().size();
        target.submit(s.world, cam->worldToOutput(draw));
    }
    // With no camera in any scene, the UI still gets an opaque black ground.
    if (!cleared) target.clear({0, 0, 0, 1});

    // For 3840x2400 the scale is min(2, 2.22) = 2, which leaves 120 pixels above and below the
    // canvas.
    Letterbox lb = Letterbox::fit(draw);
    s.ui.clear();
    s.ui.setPixelScale(lb.scale);
    s.ui.setView({{0, 0}, {kCanvasWidth, kCanvasHeight}});
    UiSystem::draw(s.ui);
    s.last.batches += s.ui.batches().size();
    s.last.vertices += s.ui.vertices().size();
    target.submit(s.ui, lb.matrix());
    s.last.drawCalls = target.drawCalls();
    Text::endFrame();
}

int settingSupersample() {
    // Makes sure the setting is defined before it is read, even when a capture is the first call
    // made here.
    RenderSystem::defineSettings();
    return int(std::clamp<int64_t>(Settings::getInt("render.supersample"), 1, 4));
}

} // namespace

void RenderSystem::defineSettings() {
    static bool defined = false;
    if (defined) return;
    defined = true;
    Settings::define("render.supersample", int64_t(2),
                     "draw this many times larger and average down for smooth edges (1 = off; "
                     "windows use at most 2 and none on a software renderer)");
    Text::defineSettings();
}

void RenderSystem::renderFrame() {
    Vec2 output;
    int ss = 1;
    DisplayBackend& display = Display::backend();
    RenderTarget* t = display.beginFrame(&output, &ss);
    // Without a target the frame is skipped whole: no endFrame, no listener call, and the old
    // counts remain.
    if (!t) return;
    drawFrame(*t, output, ss);
    display.endFrame();
    if (rs().presented && display.hasWindow()) rs().presented();
}

Bitmap RenderSystem::capture(int width, int height, int supersample) {
    int ss = supersample >= 1 ? std::min(supersample, 4) : settingSupersample();
    SoftwareRenderTarget target(width * ss, height * ss);
    drawFrame(target, {float(width), float(height)}, ss);
    return target.read(ss);
}

Bitmap RenderSystem::paint(int width, int height, const std::function<void(DrawList&)>& draw,
                           int supersample) {
    const int ss = std::clamp(supersample, 1, 4);
    if (width <= 0 || height <= 0) return {};
    SoftwareRenderTarget target(width * ss, height * ss); // starts transparent
    DrawList list;
    // The list stays in final pixels while the submit matrix enlarges it, so the scale tells
    // drawables how finely to rasterise.
    list.setPixelScale(float(ss));
    list.setView({{0, 0}, {float(width), float(height)}});
    draw(list);
    list.sort();
    target.submit(list, Affine{float(ss), 0, 0, float(ss), 0, 0});
    return target.read(ss);
}

bool RenderSystem::saveScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::error("screenshot: size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not a picture");
        return false;
    }
    Bitmap frame = capture(width, height);
    if (frame.empty()) return false;
    return frame.savePng(path);
}

void RenderSystem::setPresentListener(std::function<void()> listener) {
    rs().presented = std::move(listener);
}

FrameStats RenderSystem::lastFrameStats() {
    return rs().last;
}

} // namespace eng
