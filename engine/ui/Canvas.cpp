#include "engine/ui/Canvas.h"

#include <algorithm>

namespace eng {

namespace {

std::vector<Canvas*>& registry() {
    // Never destroyed: canvases of scenes closed at exit still leave it.
    static auto* r = new std::vector<Canvas*>();
    return *r;
}

} // namespace

Canvas::Canvas() {
    registry().push_back(this);
}

Canvas::~Canvas() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::all() {
    return registry();
}

} // namespace eng
