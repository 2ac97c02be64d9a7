#include "game/party/DebugAddChara.h"

#include "engine/platform/Input.h"
#include "game/party/PartyController.h"

void DebugAddChara::update() {
    if (!eng::Input::keyDown(eng::Key::Space)) return;
    if (partycontroller) partycontroller->addRandomMember();
}
