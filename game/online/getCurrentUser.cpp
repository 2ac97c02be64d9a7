/*
 * Reads the current user from the backend client on each update and shows the name on a label.
 * Without a client the user is none; without a label currentUser is still refreshed.
 */
#include "game/online/getCurrentUser.h"

#include "engine/ui/Label.h"
#include "game/online/OnlineServices.h"
#include "game/state/GameText.h"

void getCurrentUser::update() {
    eng::net::BackendClient* client = OnlineServices::backend();
    currentUser = client ? client->currentUser() : std::nullopt;
    eng::GameObject* o = CurrentUser_Text.get();
    eng::Label* label = o ? o->getComponent<eng::Label>() : nullptr;
    if (!label) return;
    label->text = currentUser ? gametext::tr("CurrentUser:") + currentUser->userName
                              : gametext::tr("CurrentUser: nothing");
}
