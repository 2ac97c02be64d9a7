/*
 * Shows the start prompt while the game is in its prepare mode and marks which first presses the
 * playable party member has made. The party is looked up once in awake; update then polls its
 * members each frame.
 */
#include "game/run/StartPromptController.h"

#include "engine/core/Scene.h"
#include "game/Names.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"

void StartPromptController::awake() {
    eng::Scene* scene = gameObject().scene();
    eng::GameObject* o = scene ? scene->find(names::object::PartyController, true) : nullptr;
    party_ = o ? o->getComponent<PartyController>() : nullptr;
}

void StartPromptController::update() {
    const bool waiting = GlobalController::nowgamemode == GlobalController::MODE_GAME_PREPARE;
    if (eng::GameObject* p = startprompt.get(); p && p->activeSelf() != waiting)
        p->setActive(waiting);
    // Once the run has started, the two marks keep their last state.
    if (!waiting) return;
    // Both stay false without a party or a playable member, which hides the marks.
    bool jumped = false, attacked = false;
    if (PartyController* party = party_.get()) {
        for (int slot = 0; slot < GlobalController::MAXPARTYMEMBER; ++slot) {
            PlayerControllerParent* m = party->member(slot);
            if (!m || !m->isplayable) continue;
            // Assigned, not combined: with several playable members the highest slot decides.
            jumped = m->firstjumpbutton;
            attacked = m->firstattackbutton;
        }
    }
    if (eng::GameObject* t = jumpdone.get(); t && t->activeSelf() != jumped) t->setActive(jumped);
    if (eng::GameObject* t = attackdone.get(); t && t->activeSelf() != attacked)
        t->setActive(attacked);
}
