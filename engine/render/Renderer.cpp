#include "engine/render/Renderer.h"

#include "engine/render/SortingLayers.h"

namespace eng {

void Renderer::setSortingLayerName(std::string name) {
    layerName_ = std::move(name);
    resolvedVersion_ = ~0u;
    // Resolve now so a misspelt layer is reported where it is set, not at the first draw.
    (void)layerOrder();
}

int Renderer::layerOrder() const {
    if (resolvedVersion_ != SortingLayers::version()) {
        resolvedLayer_ = SortingLayers::order(layerName_);
        resolvedVersion_ = SortingLayers::version();
    }
    return resolvedLayer_;
}

SortKey Renderer::sortKey() const {
    return {layerOrder(), order_, transform().position().z};
}

} // namespace eng
