// The account scenes: "Loginsignin" (user name, password, sign up, log in, the message line)
// and "LogOut" (who is logged in, log out). Both show the logged-in user in the corner and lead
// back to the home screen.
#include "content/Module.h"
#include "content/ui/HomeArt.h"
#include "content/ui/HomeWidgets.h"
#include "content/ui/HudArt.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/online/Loginsignin.h"
#include "game/online/Logout.h"
#include "game/online/getCurrentUser.h"
#include "game/state/GameText.h"

namespace content {

namespace {

/// What both scenes share: the backdrop, the title, the way home and the user label.
eng::GameObject* accountScreen(eng::Scene& scene, const std::string& canvasName,
                               const std::string& title, eng::Vec2 panelSize,
                               eng::Label** userLabel) {
    // The returned object is the panel, not the canvas, so callers place their controls relative
    // to the panel's edges. The backdrop is created first, so that the title, the button and the
    // panel come after it.
    eng::Canvas* canvas = eng::UiKit::canvas(scene, canvasName);
    eng::GameObject* root = &canvas->gameObject();
    ui::backdrop(scene, root, "Background", homeart::accountBackground());
    ui::ribbon(scene, root, "AccountTitle", title, {0, 28}, {620, 100});
    eng::Button* back = ui::iconButton(scene, root, "onBackButtonPressed", hud::homeIcon(),
                                       "ホーム", {0, 0}, {36, 28}, 150);
    back->addListener([] { eng::SceneManager::load("CharacterSelect"); });

    eng::Label* user = eng::UiKit::label(scene, root, "CurrentUser_Text", "", {1, 0}, {-40, 40},
                                         {620, 50}, eng::TextSize::Body);
    user->align = eng::TextAlign::Right;
    user->shrinkToFit = true;
    // The component sits on an object of its own and is handed the label's GameObject. The label
    // starts empty because its text is left to getCurrentUser.
    auto* who = scene.createObject("getCurrentUser")->addComponent<getCurrentUser>();
    who->CurrentUser_Text = &user->gameObject();
    // The out parameter is optional: the login scene passes nullptr.
    if (userLabel) *userLabel = user;

    eng::Image* panel =
        eng::UiKit::panel(scene, root, "AccountPanel", {0.5f, 0}, {0, 190}, panelSize, 44);
    ui::popIn(panel->gameObject());
    eng::RectTransform* icon = eng::UiKit::element(scene, &panel->gameObject(), "AccountIcon",
                                                   {0.5f, 0}, {0, -52}, {140, 140});
    // The icon reaches above the panel's top edge, at -52, and is decoration, so it is kept out of
    // hit testing.
    icon->gameObject().addComponent<eng::Image>(homeart::accountIcon())->raycastTarget = false;
    return &panel->gameObject();
}

// Builds the form in two steps: the widgets are made on the shared panel, and each one the
// Loginsignin component needs is stored in its fields. The component exists before the buttons
// because they are bound to its methods.
void buildLoginsignin(eng::Scene& scene) {
    eng::GameObject* p =
        accountScreen(scene, "LoginsigninCanvas", "アカウント", {1000, 800}, nullptr);
    auto* form = scene.createObject("Loginsignin")->addComponent<Loginsignin>();

    eng::Label* nameCaption = eng::UiKit::label(scene, p, "UserNameCaption", "ユーザー名", {0, 0},
                                                {90, 96}, {400, 50}, eng::TextSize::Body, true);
    nameCaption->align = eng::TextAlign::Left;
    // Each field's notices show on the line under it, above the next caption.
    eng::InputField* name = eng::UiKit::inputField(
        scene, p, "UserName", "英数字と _ - . で3〜32文字", {0.5f, 0}, {0, 150}, {820, 120});
    ui::limitName(*name);
    form->UserName = name;

    eng::Label* passCaption = eng::UiKit::label(scene, p, "PassWordCaption", "パスワード", {0, 0},
                                                {90, 322}, {400, 50}, eng::TextSize::Body, true);
    passCaption->align = eng::TextAlign::Left;
    // The last argument, absent on the name field, marks this as the password input. The
    // placeholder states the minimum length, while the line below sets just the maximum.
    eng::InputField* pass = eng::UiKit::inputField(scene, p, "PassWord", "8文字以上", {0.5f, 0},
                                                   {0, 372}, {820, 120}, true);
    pass->maxLength = 128;
    form->PassWord = pass;

    // The two buttons are 390 wide and their positions 430 apart, which leaves a gap of 40 around
    // the panel's centre line.
    eng::Button* signUp = eng::UiKit::button(scene, p, "Signin", "新規登録", {0.5f, 0}, {-215, 508},
                                             {390, 130}, eng::ButtonStyle::Secondary);
    ui::bind(*signUp, form, &Loginsignin::Signin);
    eng::Button* logIn = eng::UiKit::button(scene, p, "Login", "ログイン", {0.5f, 0}, {215, 508},
                                            {390, 130}, eng::ButtonStyle::Primary);
    ui::bind(*logIn, form, &Loginsignin::Login);

    eng::Label* message = eng::UiKit::label(scene, p, "Debug_Text", "", {0.5f, 1}, {0, -30},
                                            {880, 120}, eng::TextSize::Body, true);
    // Messages vary in length, so the label wraps within its 880 by 120 box and then shrinks if
    // the lines still do not fit.
    message->wrap = true;
    message->shrinkToFit = true;
    message->color = eng::palette::SecondaryShade;
    // The form receives the GameObject and not the label, so the object has to keep its Label
    // component for the message to appear.
    form->Debug_Text = &message->gameObject();
}

// Uses the shared screen with a lower panel, 640 instead of 800, and adds the user's name, a hint
// and the logout button. The Logout component is created first so that the button can be bound to
// it.
void buildLogOut(eng::Scene& scene) {
    eng::Label* corner = nullptr;
    eng::GameObject* p = accountScreen(scene, "LogOutCanvas", "ログイン中", {1000, 640}, &corner);
    auto* logout = scene.createObject("Logout")->addComponent<Logout>();

    // The panel names the user too, large, where the player looks.
    eng::Label* who = eng::UiKit::label(scene, p, "LoggedInUser", "", {0.5f, 0}, {0, 130},
                                        {880, 90}, eng::TextSize::Title, true);
    who->shrinkToFit = true;
    // A second getCurrentUser, separate from the one accountScreen made for the corner. Each
    // instance has one CurrentUser_Text, so two labels need two components, here on objects with
    // different names.
    auto* show = scene.createObject("getCurrentUserPanel")->addComponent<getCurrentUser>();
    show->CurrentUser_Text = &who->gameObject();
    eng::Label* hint =
        eng::UiKit::label(scene, p, "LogOutHint",
                          "ログアウトすると、この端末からアカウントの\n"
                          "ログイン情報が消えます。",
                          {0.5f, 0}, {0, 250}, {880, 130}, eng::TextSize::Body, true);
    // The text already has a line break of its own; wrapping handles a translation whose lines are
    // longer than the 880 unit box.
    hint->wrap = true;
    hint->color = eng::palette::InkSoft;

    eng::Button* out = eng::UiKit::button(scene, p, "Logout_user", "ログアウト", {0.5f, 1},
                                          {0, -60}, {460, 140}, eng::ButtonStyle::Danger);
    ui::bind(*out, logout, &Logout::Logout_user);
}

} // namespace

// Registers a builder for each scene under the name that SceneManager::load uses, so renaming one
// here means changing the callers too. localizeScene comes after the build because the labels are
// created with Japanese text and have to exist before they can be translated.
PARTYLINE_CONTENT_MODULE(AccountScenes, 500) {
    eng::SceneManager::registerScene("Loginsignin", [](eng::Scene& s) {
        buildLoginsignin(s);
        gametext::localizeScene(s);
    });
    eng::SceneManager::registerScene("LogOut", [](eng::Scene& s) {
        buildLogOut(s);
        gametext::localizeScene(s);
    });
}

} // namespace content
