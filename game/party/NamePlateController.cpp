#include "game/party/NamePlateController.h"

#include "engine/render/Renderer.h"
#include "game/party/PartyLookup.h"

void NamePlateController::start() {
    if (auto* r = gameObject().getComponent<eng::Renderer>())
        r->setSortingLayerName("Player");
    else
        party::reportMissing(*this, "renderer for the name plate");
}
