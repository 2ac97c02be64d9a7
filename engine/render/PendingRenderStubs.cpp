// Stand-ins until the render and UI modules land; they keep the frame loop linkable and
// headless runs working. Each is replaced by its real implementation file.
#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
RenderMode g_mode = RenderMode::Null;
bool g_open = false;
} // namespace

// Refuses a window and leaves the earlier mode and open flag as they were; the other modes only
// record that the output is open. `error` may be null.
bool Display::open(const DisplayConfig& config, std::string* error) {
    if (config.mode == RenderMode::Window) {
        if (error) *error = "no window support in this build yet; run with --headless";
        return false;
    }
    g_mode = config.mode;
    g_open = true;
    return true;
}
// The mode is kept, so mode() still reports the last one opened after this.
void Display::close() {
    g_open = false;
}
bool Display::isOpen() {
    return g_open;
}
RenderMode Display::mode() {
    return g_mode;
}
// Fixed at the reference canvas size, whatever width and height the config asked for.
Vec2 Display::size() {
    return {1920, 1080};
}
// The callback is never called.
bool Display::pumpEvents(const std::function<void(bool)>&) {
    return true;
}

void RenderSystem::renderFrame() {}
// Logs and returns false, so a caller can tell that no picture was written.
bool RenderSystem::saveScreenshot(const std::string&, int, int) {
    Log::error("screenshot: rendering is not available in this build yet");
    return false;
}

void UiSystem::processInput() {}
void UiSystem::layout() {}
std::vector<UiDumpEntry> UiSystem::dump() {
    return {};
}
// Every name counts as not found: it is logged and the call reports failure.
bool UiSystem::tap(const std::string& name) {
    Log::warning("tap: no UI object named '" + name + "'");
    return false;
}
bool UiSystem::typeText(const std::string&, const std::string&) {
    return false;
}
std::optional<Vec2> UiSystem::screenPosition(const std::string&) {
    return std::nullopt;
}
void UiSystem::setRecorder(std::function<void(const std::string&)>) {}

} // namespace eng
