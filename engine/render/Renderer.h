// Base of every component that draws into the world: a sorting layer by name and an order
// within it. The skeleton renderer, sprites, world text and particles derive from it, so scene
// code can put "the object's renderer" into a layer without knowing which kind it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

#include <string>

namespace eng {

class Renderer : public Component, public WorldDrawable {
public:
    const char* typeName() const override { return "Renderer"; }

    const std::string& sortingLayerName() const { return layerName_; }
    /// Puts the renderer into the named sorting layer (an unknown name is logged and sorts as
    /// "Default").
    void setSortingLayerName(std::string name);
    int sortingOrder() const { return order_; }
    void setSortingOrder(int order) { order_ = order; }

    /// The key this renderer draws with: its layer's position, its order, its world z.
    SortKey sortKey() const;

private:
    int layerOrder() const;
    std::string layerName_ = "Default";
    int order_ = 0;
    mutable int resolvedLayer_ = 0;
    mutable uint32_t resolvedVersion_ = ~0u;
};

} // namespace eng
