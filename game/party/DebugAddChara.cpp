#include "game/party/DebugAddChara.h"

#include "engine/platform/Input.h"
#include "game/party/PartyController.h"

void DebugAddChara::update() {
    // Not the space bar: that jumps.
    if (!eng::Input::keyDown(eng::Key::C)) return;
    if (partycontroller) partycontroller->addRandomMember();
}
