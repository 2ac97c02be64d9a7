/*
 * Reads the logged-in user from the backend at scene start, and on request logs out, returning to
 * the login scene once the service confirms.
 */
#include "game/online/Logout.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/online/OnlineServices.h"

void Logout::start() {
    eng::net::BackendClient* client = OnlineServices::backend();
    currentUser = client ? client->currentUser() : std::nullopt;
    if (currentUser)
        eng::Log::info("ログイン中のユーザー: " + currentUser->userName);
    else
        eng::Log::info("未ログインまたは取得に失敗");
}

void Logout::Logout_user() {
    eng::net::BackendClient* client = OnlineServices::backend();
    if (!client) {
        eng::Log::info("ログアウトに失敗: The online service is not available.");
        return;
    }
    // The answer can arrive after this component is gone, so the callback holds a Ref and changes
    // scene only while it still resolves.
    eng::Ref<Logout> self(this);
    client->logOut([self](std::optional<eng::net::Error> error) {
        if (error) {
            eng::Log::info("ログアウトに失敗: " + error->message);
            return;
        }
        eng::Log::info("ログアウトに成功");
        if (self) eng::SceneManager::load("Loginsignin");
    });
}
