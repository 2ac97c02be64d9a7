/*
 * Moves the object's renderer to the sorting layer and order set in the scene, once at start;
 * without a renderer nothing changes.
 */
#include "game/run/TextLayerController.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

void TextLayerController::start() {
    eng::Renderer* r = gameObject().getComponent<eng::Renderer>();
    if (!r) {
        eng::Log::error("TextLayerController: no renderer on '" + gameObject().name() + "'");
        return;
    }
    r->setSortingLayerName(LayerName);
    r->setSortingOrder(SortingOrder);
}
