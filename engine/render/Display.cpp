/*
 * Keeps the one display backend of the program and forwards questions and commands to it. open()
 * chooses a backend by mode, and install() and close() swap it. A NullDisplay stands in whenever
 * nothing is open, so the forwarding functions have a target without checking for null.
 */
#include "engine/render/Display.h"

#include "engine/platform/Events.h"
#include "engine/platform/Settings.h"
#include "engine/render/NullDisplay.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowDisplay.h"

namespace eng {

namespace {

struct DisplayState {
    std::unique_ptr<DisplayBackend> backend = std::make_unique<NullDisplay>();
    bool open = false;
};
DisplayState& ds() {
    // Never destroyed: other statics' destructors may still reach it at exit.
    static DisplayState* s = new DisplayState();
    return *s;
}

std::unique_ptr<DisplayBackend> makeBackend(const DisplayConfig& config, std::string* error) {
    switch (config.mode) {
    case RenderMode::Window:
        return WindowDisplay::open(config, error);
    case RenderMode::Offscreen:
        // The settings must be defined before render.supersample is read in the next statement.
        RenderSystem::defineSettings();
        return std::make_unique<OffscreenDisplay>(config.width, config.height,
                                                  int(Settings::getInt("render.supersample")));
    case RenderMode::Null:
        break;
    }
    return std::make_unique<NullDisplay>();
}

} // namespace

// The current display is closed before the new one is tried, so after a failure the NullDisplay is
// in place and isOpen() is false.
bool Display::open(const DisplayConfig& config, std::string* error) {
    close();
    auto backend = makeBackend(config, error);
    if (!backend) return false;
    install(std::move(backend));
    return true;
}

// Takes ownership of the backend; a null one is replaced by a NullDisplay, and the display still
// counts as open.
void Display::install(std::unique_ptr<DisplayBackend> backend) {
    auto& s = ds();
    // The old window goes before the new one opens its own, and its events with it.
    s.backend.reset();
    Events::reset();
    s.backend = backend ? std::move(backend) : std::make_unique<NullDisplay>();
    s.open = true;
}

void Display::close() {
    auto& s = ds();
    // Without an open display nothing happens, and the waiting events are not reset either.
    if (!s.open) return;
    s.backend.reset();
    Events::reset();
    s.backend = std::make_unique<NullDisplay>();
    s.open = false;
}

bool Display::isOpen() {
    return ds().open;
}
bool Display::hasWindow() {
    return ds().backend->hasWindow();
}
Vec2 Display::size() {
    return ds().backend->size();
}
Vec2 Display::pointSize() {
    return ds().backend->pointSize();
}
std::string Display::rendererName() {
    return ds().backend->rendererName();
}
void Display::setIcon(const Bitmap& picture) {
    ds().backend->setIcon(picture);
}
void Display::setFullscreen(bool on) {
    ds().backend->setFullscreen(on);
}
bool Display::fullscreen() {
    return ds().backend->fullscreen();
}
std::optional<Rect> Display::windowPlace() {
    return ds().backend->windowPlace();
}
DisplayBackend& Display::backend() {
    return *ds().backend;
}

} // namespace eng
