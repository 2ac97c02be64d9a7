/*
 * Moves the plate's renderer into the Player sorting layer once, at the start, and reports a
 * missing renderer.
 */
#include "game/party/NamePlateController.h"
#include "game/Names.h"

#include "engine/render/Renderer.h"
#include "game/party/PartyLookup.h"

void NamePlateController::start() {
    if (auto* r = gameObject().getComponent<eng::Renderer>())
        r->setSortingLayerName(names::sorting::Player);
    else
        party::reportMissing(*this, "renderer for the name plate");
}
