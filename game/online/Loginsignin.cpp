/*
 * Logs a player in or registers a new one through the backend client, using the text of two input
 * fields. Both paths build a callback first, then hand it to the client or, when there is none,
 * call it at once with noService(), so every failure is reported the same way. A successful login
 * loads the "LogOut" scene; a successful registration only shows a message.
 */
#include "game/online/Loginsignin.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/online/OnlineServices.h"
#include "game/state/GameText.h"

namespace {

eng::net::Error noService() {
    return {0, "unavailable", "The online service is not available."};
}

std::string fieldText(const eng::Ref<eng::InputField>& f) {
    eng::InputField* field = f.get();
    return field ? field->text() : std::string();
}

} // namespace

void Loginsignin::showMessage(const std::string& text) {
    eng::GameObject* o = Debug_Text.get();
    eng::Label* label = o ? o->getComponent<eng::Label>() : nullptr;
    if (label)
        label->text = text;
    else
        eng::Log::warning("Loginsignin: no message label to show \"" + text + "\"");
}

void Loginsignin::Login() {
    const std::string name = fieldText(UserName);
    eng::Log::info(name);
    // The answer may arrive after this component is gone, so the callback holds a Ref and checks
    // it before touching the screen.
    eng::Ref<Loginsignin> self(this);
    auto done = [self](eng::net::Result<eng::net::User> r) {
        if (!r.ok()) {
            // The log keeps the Japanese prefix as written, while the screen gets it through
            // gametext::tr; the error's own message is appended unchanged to both.
            const std::string text = "ログインに失敗: " + r.error().message;
            eng::Log::info(text);
            if (Loginsignin* me = self.get())
                me->showMessage(gametext::tr("ログインに失敗: ") + r.error().message);
            return;
        }
        eng::Log::info("ログインに成功！");
        if (Loginsignin* me = self.get()) {
            me->showMessage(gametext::tr("ログインに成功"));
            // Inside the check on purpose: a late answer must not switch scenes once this
            // component no longer exists.
            eng::SceneManager::load("LogOut");
        }
    };
    eng::net::BackendClient* client = OnlineServices::backend();
    if (!client) {
        done(noService());
        return;
    }
    client->logIn(name, fieldText(PassWord), done);
}

void Loginsignin::Signin() {
    const std::string name = fieldText(UserName);
    eng::Log::info(name);
    eng::Ref<Loginsignin> self(this);
    auto done = [self](eng::net::Result<eng::net::User> r) {
        const std::string text =
            r.ok() ? std::string("新規登録に成功") : "新規登録に失敗: " + r.error().message;
        eng::Log::info(text);
        if (Loginsignin* me = self.get())
            me->showMessage(r.ok() ? gametext::tr("新規登録に成功")
                                   : gametext::tr("新規登録に失敗: ") + r.error().message);
    };
    eng::net::BackendClient* client = OnlineServices::backend();
    if (!client) {
        done(noService());
        return;
    }
    client->signUp(name, fieldText(PassWord), done);
}
