// The home scene: the roster row, the detail area, the confirm button, the top bar (stars,
// ranking, account, privacy policy), the promotion of the other game, the unlock flash and the
// reset and credits panels.
#include "content/scenes/CharacterSelect.h"

#include "content/Module.h"
#include "content/Registry.h"
#include "content/art/characters/CharacterArt.h"
#include "content/autoplay/Autopilot.h"
#include "content/home/RosterTexts.h"
#include "content/sound/SoundBank.h"
#include "content/ui/HomeArt.h"
#include "content/ui/HomeWidgets.h"
#include "content/ui/HudArt.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/VerticalLayout.h"
#include "game/home/CharacterSelectController.h"
#include "game/home/CharacterSelectSkeletonAnimationController.h"
#include "game/home/HomeSoundSwitchController.h"
#include "game/home/PrivacyPolicyButtonContoller.h"
#include "game/home/RosterCarousel.h"
#include "game/online/OnlineServices.h"
#include "game/online/getCurrentUser.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GameText.h"

#include <cctype>

namespace content {

namespace {

using CSC = CharacterSelectController;
using eng::Vec2;
using eng::palette::Ink;

// Counts cards, not playable characters: the row also holds the special cards from InitializeCard
// on. Loops over characters use art::kCharacterCount instead.
constexpr int kCards = GlobalController::CHARANUM_COUNT;
// The row: the viewport's height, and where the cards' feet stand in it.
constexpr float kRowTop = 150, kRowHeight = 600, kFeetY = 520;
// Cards stand CHARA_DISTANCE apart with their bottom edge at kFeetY, so a 272 high card reaches
// from 248 to 520 within the row.
constexpr Vec2 kCardSize{188, 272};
constexpr float kFigurePixelsPerUnit = 92;

// ---- The roster row ------------------------------------------------------------------------

struct Row {
    // The scroll view's content, kept separately because both the controller and the carousel work
    // on its position.
    eng::RectTransform* content = nullptr;
    eng::ScrollView* scroll = nullptr;
    // Entry k of both lists belongs to card k. The figures go to the controller and the cards to
    // the carousel, so the two must be filled in the same order.
    std::vector<eng::Ref<eng::SkeletonGraphic>> figures;
    std::vector<RosterCarousel::Card> cards;
};

// Puts an element at the place of card k, with its pivot at the bottom centre. The given point is
// therefore where the feet stand, and elements of different heights line up on the same ground.
eng::RectTransform* placeOnRow(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                               int k, Vec2 size, float feet) {
    eng::RectTransform* rt = eng::UiKit::element(scene, parent, name, {0, 0}, {0, 0}, size);
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {CSC::DEF_POS + CSC::CHARA_DISTANCE * float(k), feet};
    return rt;
}

// Creates the scroll view, then a backdrop and a figure for each card, and returns what the
// controller and the carousel need. It connects no handlers, because the controller does not exist
// yet at this point.
Row buildRow(eng::Scene& scene, eng::GameObject* canvas) {
    Row row;
    // One DEF_POS of margin lies before the first card's centre. The last centre is at DEF_POS +
    // CHARA_DISTANCE * (kCards - 1), so one distance and one margin remain after it.
    const float contentWidth = CSC::DEF_POS * 2 + CSC::CHARA_DISTANCE * float(kCards);
    row.scroll = eng::UiKit::scrollView(scene, canvas, "CharacterScroll", {0.5f, 0}, {0, kRowTop},
                                        {1920, kRowHeight}, {contentWidth, kRowHeight}, true);
    row.content = row.scroll->content.get();
    // Anchored at the viewport's centre: content x = -DEF_POS - CHARA_DISTANCE * k puts card k
    // in the middle of the screen.
    row.content->gameObject().setName("selectpos");
    // With the pivot at the content's left edge and the anchor at the viewport's middle, the
    // offset below opens the row with card 0 centred. The carousel and the drag limits use the
    // same formula.
    row.content->anchorMin = row.content->anchorMax = {0.5f, 0};
    row.content->pivot = {0, 0};
    row.content->anchoredPosition = {-CSC::DEF_POS, 0};
    // Half a card's pull past either end, enough to reach beyond the last card's snap zone.
    row.scroll->horizontalLimits =
        Vec2{-CSC::DEF_POS - CSC::CHARA_DISTANCE * float(kCards - 1) - 160, -CSC::DEF_POS + 160};

    eng::GameObject* contentObj = &row.content->gameObject();
    // Backdrops and figures live in two layers, the figures' layer created second. A figure's box
    // is 200 wide and its card 188, so in a single list a neighbour's backdrop could cover the
    // edge of a figure.
    eng::RectTransform* backs =
        eng::UiKit::element(scene, contentObj, "CardBackdrops", {0, 0}, {0, 0}, {0, 0});
    backs->stretch();
    eng::RectTransform* figs =
        eng::UiKit::element(scene, contentObj, "CardFigures", {0, 0}, {0, 0}, {0, 0});
    figs->stretch();

    for (int k = 0; k < kCards; ++k) {
        const bool special = k >= GlobalController::InitializeCard;
        eng::RectTransform* card = placeOnRow(scene, &backs->gameObject(),
                                              "Card" + std::to_string(k), k, kCardSize, kFeetY);
        auto* img = card->gameObject().addComponent<eng::Image>(art::cardBackground(k));
        // Lets the picture fill the full card size, so all cards have the same outline whatever
        // the proportions of their art.
        img->preserveAspect = false;

        // The figure's feet are at 502, 18 above the card's bottom edge at 520, so it stands
        // inside the card and not on its border.
        eng::RectTransform* fig = placeOnRow(
            scene, &figs->gameObject(), "Figure" + std::to_string(k), k, {200, 250}, kFeetY - 18);
        // Special cards take their figure from the home art by card number. The others use the
        // same skeleton the character has elsewhere, so a change to that figure shows here too.
        auto data = special ? homeart::specialCardFigure(k) : art::characterSkeleton(k);
        auto* g = fig->gameObject().addComponent<eng::SkeletonGraphic>(data);
        g->setPixelsPerUnit(kFigurePixelsPerUnit);
        g->setInitialAnimation(art::anim::Idle, true, CSC::IDLE_ANIM_SPEED);
        auto* tint = fig->gameObject().addComponent<CharacterSelectSkeletonAnimationController>();
        // The card index doubles as the character number, special cards included, so the order of
        // CHARANUM decides the order of the row.
        tint->charanum = GlobalController::CHARANUM(k);
        row.figures.push_back(g);
        row.cards.push_back({&card->gameObject(), &fig->gameObject(), special ? 1.0f : -1.0f});
    }
    return row;
}

// ---- Top bar -------------------------------------------------------------------------------

eng::Label* buildTopBar(eng::Scene& scene, eng::GameObject* canvas, CSC& home) {
    // The label is returned instead of being stored here; the caller puts it into the controller's
    // pointstartext.
    eng::Label* stars = ui::counterPill(scene, canvas, "StarTotal", "pointstartext",
                                        hud::starIcon(), {0, 0}, {64, 34}, {380, 100});
    ui::ribbon(scene, canvas, "HomeTitle", "キャラクターセレクト", {0, 26}, {660, 104});
    // Beside the star total, named in the language it switches to, so that a player who cannot
    // read the screen still finds their own.
    eng::Button* language = ui::iconButton(scene, canvas, "onLanguageButtonPressed",
                                           hud::languageIcon(), "English", {0, 0}, {468, 24});
    ui::bind(*language, &home, &CSC::onLanguageButtonPressed);
    // The caption is looked up among the button's children, so iconButton has to have created it
    // already. The controller keeps it so that it can change the language named there.
    home.languagecaption = language->gameObject().getComponentInChildren<eng::Label>();

    eng::Button* ranking = ui::iconButton(scene, canvas, "onRankingButtonPushed",
                                          homeart::trophyIcon(), "ランキング", {1, 0}, {-392, 24});
    ui::bind(*ranking, &home, &CSC::onRankingButtonPushed);
    eng::Button* account = ui::iconButton(scene, canvas, "onAccountButtonPressed",
                                          homeart::accountIcon(), "アカウント", {1, 0}, {-214, 24});
    // A player who is logged in comes to log out, not to type the password again.
    account->addListener([] {
        // The login state is checked when the button is pressed, not when the scene is built.
        // Without a backend the login scene opens, the same as when nobody is logged in.
        eng::net::BackendClient* client = OnlineServices::backend();
        eng::SceneManager::load(client && client->currentUser() ? "LogOut" : "Loginsignin");
    });
    eng::Button* privacy = ui::iconButton(scene, canvas, "onPressed", homeart::shieldIcon(),
                                          "プライバシー", {1, 0}, {-36, 24});
    auto* policy = privacy->gameObject().addComponent<PrivacyPolicyButtonContoller>();
    // The address is copied while the scene is built, so a changed setting shows the next time
    // this screen is created.
    policy->url = eng::Settings::getString(kPrivacyPolicyUrl);
    ui::bind(*privacy, policy, &PrivacyPolicyButtonContoller::onPressed);

    eng::Label* user = eng::UiKit::label(scene, canvas, "CurrentUser_Text", "", {1, 0}, {-40, 186},
                                         {560, 44}, eng::TextSize::Small);
    user->align = eng::TextAlign::Right;
    user->shrinkToFit = true;
    auto* who = scene.createObject("getCurrentUser")->addComponent<getCurrentUser>();
    // The component writes to the label through its GameObject, as on the account screens, and the
    // label stays blank until then.
    who->CurrentUser_Text = &user->gameObject();
    return stars;
}

// ---- Sound switches --------------------------------------------------------------------------

/// The music and effect switches under the stars, as on the pause panel.
void buildSoundSwitches(eng::Scene& scene, eng::GameObject* canvas) {
    // Both sound players are looked up by object name and used without a null check, so
    // addAudioManagers must have run on this scene first.
    auto* music = scene.find(object::BGMAudioManager)->getComponent<BGMAudioManagerScript>();
    auto* effects = scene.find(object::SEAudioManager)->getComponent<SEAudioManagerScript>();
    auto* switches =
        scene.createObject("HomeSoundSwitches", canvas)->addComponent<HomeSoundSwitchController>();
    switches->bgmaudio = music;
    switches->seaudio = effects;
    switches->AudioOnImage = hud::musicOnIcon();
    switches->AudioOffImage = hud::musicOffIcon();
    switches->SeOnImage = hud::soundOnIcon();
    switches->SeOffImage = hud::soundOffIcon();
    // Finds the picture inside a button by its name: for "onAudioButtonPressed" the child is
    // "onAudioButtonPressedIcon". It gives null when there is no such child, so the suffix has to
    // match the one iconButton uses.
    auto iconOf = [](eng::Button* b, const std::string& name) {
        eng::GameObject* icon = b->gameObject().findChild(name + "Icon");
        return icon ? icon->getComponent<eng::Image>() : nullptr;
    };
    // Touch-sized (120), side by side under the star counter, clear of the title ribbon.
    eng::Button* bgm = ui::iconButton(scene, canvas, "onAudioButtonPressed", hud::musicOnIcon(),
                                      "BGM", {0, 0}, {40, 150}, 120);
    // The controller swaps the picture on this image between the on and off icons set above. The
    // button is created with the on icon as its starting picture.
    switches->AudioImage = iconOf(bgm, "onAudioButtonPressed");
    ui::bind(*bgm, switches, &HomeSoundSwitchController::onAudioButtonPressed);
    // The first switch spans 40 to 160, so starting at 176 leaves a gap of 16 between the two
    // touch areas.
    eng::Button* se = ui::iconButton(scene, canvas, "onSeButtonPressed", hud::soundOnIcon(),
                                     "効果音", {0, 0}, {176, 150}, 120);
    switches->SeImage = iconOf(se, "onSeButtonPressed");
    ui::bind(*se, switches, &HomeSoundSwitchController::onSeButtonPressed);
}

// ---- Detail area and confirm ---------------------------------------------------------------

void buildDetail(eng::Scene& scene, eng::GameObject* canvas, CSC& home) {
    // Builds the panel at the lower left and the confirm button at the lower right, and stores the
    // parts that change with the selected card in the controller. The labels start empty for it to
    // fill.
    eng::Image* panel =
        eng::UiKit::panel(scene, canvas, "DetailPanel", {0, 1}, {48, -36}, {1190, 290}, 40);
    eng::GameObject* p = &panel->gameObject();
    eng::Image* nameBand =
        eng::UiKit::panel(scene, p, "NameBand", {0, 0}, {28, -34}, {560, 96}, 30);
    nameBand->color = eng::palette::Secondary;
    nameBand->gradientBottom = eng::palette::SecondaryShade;
    eng::Label* name = eng::UiKit::label(scene, &nameBand->gameObject(), "characternametext", "",
                                         {0.5f, 0.5f}, {0, -2}, {520, 86}, eng::TextSize::Title);
    name->shrinkToFit = true;
    home.characternametext = name;

    eng::Label* detail = eng::UiKit::label(scene, p, "charadetailtext", "", {0, 0}, {40, 92},
                                           {1110, 170}, eng::TextSize::Large, true);
    detail->align = eng::TextAlign::Left;
    detail->verticalAlign = eng::TextVAlign::Middle;
    detail->wrap = true;
    // Descriptions differ in length and language, so the text wraps first and then shrinks to stay
    // within the 1110 by 170 box.
    detail->shrinkToFit = true;
    home.charadetailtext = detail;
    // Played when the stars cannot buy the card: a short shake from side to side.
    auto* shake = detail->gameObject().addComponent<eng::UiTween>();
    // Keeps the shake from running when the label first appears; it waits for the controller,
    // which gets it through pricelineshake.
    shake->playOnShow = false;
    shake->unscaledTime = true;
    // Each key is a time, a scale, an opacity and an offset. The swings shrink from -16 to 14, -10
    // and 6, and the last key is back at 0 after 0.3 seconds, so the text comes to rest where it
    // started.
    shake->keys = {{0, {1, 1}, 1},
                   {0.06f, {1, 1}, 1, {-16, 0}},
                   {0.12f, {1, 1}, 1, {14, 0}},
                   {0.18f, {1, 1}, 1, {-10, 0}},
                   {0.24f, {1, 1}, 1, {6, 0}},
                   {0.3f, {1, 1}, 1, {0, 0}}};
    home.pricelineshake = shake;

    eng::RectTransform* links =
        eng::UiKit::element(scene, p, "snslogopanel", {1, 0}, {-24, -48}, {290, 130});
    ui::popIn(links->gameObject(), 0.22f);
    eng::Button* sns = ui::iconButton(scene, &links->gameObject(), "onTwitterButtonPressed",
                                      homeart::chatIcon(), "", {0, 0}, {0, 0}, 130);
    ui::bind(*sns, &home, &CSC::onTwitterButtonPressed);
    eng::Button* video = ui::iconButton(scene, &links->gameObject(), "onYoutubeButtonPressed",
                                        homeart::videoIcon(), "", {1, 0}, {0, 0}, 130);
    ui::bind(*video, &home, &CSC::onYoutubeButtonPressed);
    // The controller gets the parent of both link buttons, so showing or hiding this one object
    // acts on the pair.
    home.snslogopanel = &links->gameObject();

    eng::Button* confirm = eng::UiKit::button(scene, canvas, "onCharacterSelect", "けってい！",
                                              {1, 1}, {-56, -70}, {560, 200});
    ui::bind(*confirm, &home, &CSC::onCharacterSelect);
    // A pad player starts on the confirm button, and moves the cards from there.
    confirm->defaultFocus = true;
    // The handler holds an eng::Ref instead of a plain pointer, so it can tell when the controller
    // is gone. It then returns false, the same answer as for a move that was not handled.
    eng::Ref<CSC> self(&home);
    confirm->onNavigate = [self](eng::PadButton d) { return self && self->onConfirmNavigate(d); };
    auto* pulse = confirm->gameObject().addComponent<eng::UiTween>();
    pulse->loop = true;
    pulse->unscaledTime = true;
    // The scale rises to 1.04 at 0.6 seconds and is back at 1 at 1.2. The first and last keys are
    // equal, so the loop restarts without a jump.
    pulse->keys = {{0, {1, 1}},
                   {0.6f, {1.04f, 1.04f}, 1, {}, eng::Ease::InOutQuad},
                   {1.2f, {1, 1}, 1, {}, eng::Ease::InOutQuad}};
}

// ---- Promotion, flash and panels -----------------------------------------------------------

void buildPromotion(eng::Scene& scene, eng::GameObject* canvas, CSC& home) {
    // The whole promotion hangs under one panel, and that panel is what the controller receives as
    // plumvalelogo. Anything added to the promotion should become its child so that it is shown
    // and hidden together with it.
    eng::Image* promo =
        eng::UiKit::panel(scene, canvas, "plumvalelogo", {0, 0}, {48, 164}, {460, 280}, 36);
    promo->color = eng::Color::hex(0xF4E6FF);
    promo->gradientBottom = eng::Color::hex(0xD9B8F5);
    eng::GameObject* p = &promo->gameObject();
    ui::popIn(*p);
    eng::RectTransform* mark =
        eng::UiKit::element(scene, p, "PlumvaleMark", {0, 0}, {18, 18}, {130, 130});
    mark->gameObject().addComponent<eng::Image>(homeart::plumvaleMark())->raycastTarget = false;
    eng::UiKit::label(scene, p, "PlumvaleTitle", "Plumvale", {0, 0}, {160, 22}, {260, 60},
                      eng::TextSize::Large, true);
    eng::Label* sub = eng::UiKit::label(scene, p, "PlumvaleText", "姉妹作 好評配信中！", {0, 0},
                                        {160, 82}, {260, 44}, eng::TextSize::Small, true);
    sub->color = eng::palette::InkSoft;
    eng::Button* store = eng::UiKit::button(scene, p, "onPlumvaleButtonPushed", "ストアへ", {1, 1},
                                            {-18, -14}, {240, 120}, eng::ButtonStyle::Secondary);
    // The button opens the address in plumvaleurl, which buildCharacterSelect sets on the
    // controller before this function is called.
    ui::bind(*store, &home, &CSC::onPlumvaleButtonPushed);
    home.plumvalelogo = p;
}

// Builds a pale layer over the whole canvas with a large caption, animated and then switched off
// by a tween of its own. The controller gets the object so that it can show the flash when a card
// is unlocked.
void buildFlash(eng::Scene& scene, eng::GameObject* canvas, CSC& home) {
    eng::RectTransform* flash =
        eng::UiKit::element(scene, canvas, "charaopenflash", {0, 0}, {0, 0}, {0, 0});
    flash->stretch();
    auto* white = flash->gameObject().addComponent<eng::Image>();
    white->color = eng::Color{1, 1, 0.92f, 0.85f};
    // The layer covers the whole screen, so it is left out of hit testing; otherwise it would take
    // the presses meant for the controls beneath it.
    white->raycastTarget = false;
    eng::Label* text =
        eng::UiKit::label(scene, &flash->gameObject(), "CharaOpenText", "キャラクター開放！",
                          {0.5f, 0.5f}, {0, -120}, {1200, 140}, eng::TextSize::Huge);
    text->color = eng::Color::hex(0xFFD23B);
    text->outlineColor = eng::Color::hex(0x7A3B00);
    auto* fade = flash->gameObject().addComponent<eng::UiTween>();
    // The flash settles from 1.15 to normal size in the first 0.25 seconds, holds until 0.9 and
    // fades to nothing by 1.3.
    fade->keys = {{0, {1.15f, 1.15f}, 1},
                  {0.25f, {1, 1}, 1, {}, eng::Ease::OutBack},
                  {0.9f, {1, 1}, 1},
                  {1.3f, {1, 1}, 0, {}, eng::Ease::InQuad}};
    // When the fade ends the object is deactivated, so no invisible full-screen layer stays
    // behind. The callback goes through a Ref because the object may already have been destroyed.
    eng::Ref<eng::GameObject> self(&flash->gameObject());
    fade->onFinished.push_back([self] {
        if (eng::GameObject* o = self.get()) o->setActive(false);
    });
    home.charaopenflash = &flash->gameObject();
}

// Asks for confirmation before all records are cleared. The two buttons are bound to different
// controller methods, and the destructive one carries the danger style.
void buildResetPanel(eng::Scene& scene, eng::GameObject* canvas, CSC& home) {
    eng::Image* panel = ui::modal(scene, canvas, "initializepanel", {1000, 560});
    eng::GameObject* p = &panel->gameObject();
    ui::ribbon(scene, p, "InitializeTitle", "忘却のカード", {0, -44}, {560, 100},
               eng::palette::DangerShade);
    eng::Label* msg =
        eng::UiKit::label(scene, p, "InitializeMessage",
                          "全ての記録を初期化します。\nポイントスターも仲間も"
                          "はじめからになりますが、よろしいですか？",
                          {0.5f, 0}, {0, 110}, {880, 220}, eng::TextSize::Large, true);
    msg->wrap = true;
    msg->shrinkToFit = true;
    eng::Button* yes = eng::UiKit::button(scene, p, "initializeGameData", "初期化する", {0.5f, 1},
                                          {-210, -40}, {380, 140}, eng::ButtonStyle::Danger);
    ui::bind(*yes, &home, &CSC::initializeGameData);
    eng::Button* no = eng::UiKit::button(scene, p, "closeInitializePanel", "やめる", {0.5f, 1},
                                         {210, -40}, {380, 140}, eng::ButtonStyle::Plain);
    ui::bind(*no, &home, &CSC::closeInitializePanel);
    // ui::modal returns the inner panel, whose parent is the whole modal. The controller gets the
    // parent, so closing it removes everything around the panel too.
    home.initializepanel = p->parent();
}

// Builds the credits as a vertical list of labels inside a scroll view, taking sections and lines
// in the order home::credits gives them.
void buildCreditPanel(eng::Scene& scene, eng::GameObject* canvas, CSC& home) {
    eng::Image* panel = ui::modal(scene, canvas, "creditpanel", {1240, 940});
    eng::GameObject* p = &panel->gameObject();
    ui::ribbon(scene, p, "CreditTitle", "創造の巻物", {0, -44}, {560, 100});
    eng::ScrollView* list = eng::UiKit::scrollView(scene, p, "CreditScroll", {0.5f, 0}, {0, 90},
                                                   {1100, 640}, {1100, 640}, false);
    // The layout sets the vertical places, which is why the labels below are all created at
    // position 0. The order in which they are created is the order on screen.
    auto* layout = list->content->gameObject().addComponent<eng::VerticalLayout>();
    layout->spacing = 6;
    layout->paddingTop = 12;
    layout->paddingBottom = 24;
    eng::GameObject* content = &list->content->gameObject();
    // One counter runs through headings and lines, so no two objects share a number: the first
    // section gives CreditHeading0 and CreditLine1, and the next heading is CreditHeading2.
    int n = 0;
    for (const auto& section : home::credits()) {
        eng::Label* h = eng::UiKit::label(scene, content, "CreditHeading" + std::to_string(n++),
                                          section.heading, {0.5f, 0}, {0, 0}, {1100, 70},
                                          eng::TextSize::Large, true);
        h->color = eng::palette::SecondaryShade;
        for (const auto& line : section.lines) {
            eng::Label* l =
                eng::UiKit::label(scene, content, "CreditLine" + std::to_string(n++), line,
                                  {0.5f, 0}, {0, 0}, {1100, 50}, eng::TextSize::Body, true);
            // Lines are not wrapped; a long library name becomes smaller instead, and each entry
            // stays on one 50 unit row.
            l->shrinkToFit = true;
        }
    }
    eng::Button* close = eng::UiKit::button(scene, p, "closeCreditPanel", "とじる", {0.5f, 1},
                                            {0, -34}, {360, 130}, eng::ButtonStyle::Plain);
    ui::bind(*close, &home, &CSC::closeCreditPanel);
    home.creditpanel = p->parent();
    // The credits wait for the scroll card; the home screen opens on the roster.
    p->parent()->setActive(false);
}

// Builds the scene from back to front and connects it to the controller. The row comes before the
// controller, which takes its content and figures. The top bar, detail area and panels come after,
// because they bind their buttons to it. Elements created later lie above earlier ones, so the
// flash and the two panels are last on the canvas.
void buildCharacterSelect(eng::Scene& scene) {
    eng::Canvas* canvas = eng::UiKit::canvas(scene, "CharacterSelectCanvas");
    eng::GameObject* root = &canvas->gameObject();
    ui::backdrop(scene, root, "Background", homeart::homeBackground());

    // The feet stand at 150 + 520 = 670 on the screen and the pedestal starts at 592, so they rest
    // 78 below its top edge. It is created before the row so that the cards are drawn over it.
    eng::RectTransform* stage = eng::UiKit::element(scene, root, "Pedestal", {0.5f, 0},
                                                    {0, kRowTop + kFeetY - 78}, {560, 159});
    stage->gameObject().addComponent<eng::Image>(homeart::pedestal())->raycastTarget = false;

    Row row = buildRow(scene, root);
    // Index 0 is the left hint and 1 the right. Their buttons are added further down, once there
    // is a controller to bind to.
    eng::GameObject* chevrons[2] = {};
    for (bool right : {false, true}) {
        eng::RectTransform* hint = eng::UiKit::element(
            scene, root, right ? "ScrollHintRight" : "ScrollHintLeft", {right ? 1.0f : 0.0f, 0},
            {right ? -24.0f : 24.0f, kRowTop + 230}, {70, 110});
        hint->gameObject().addComponent<eng::Image>(homeart::chevronIcon(right));
        chevrons[right ? 1 : 0] = &hint->gameObject();
        auto* bob = hint->gameObject().addComponent<eng::UiTween>();
        bob->loop = true;
        // Each hint moves 10 units outwards, towards its own screen edge, and back within a
        // second. Equal first and last keys keep the loop smooth.
        float dx = right ? 10.0f : -10.0f;
        bob->keys = {{0, {1, 1}, 0.8f},
                     {0.5f, {1, 1}, 0.8f, {dx, 0}, eng::Ease::InOutQuad},
                     {1.0f, {1, 1}, 0.8f, {0, 0}, eng::Ease::InOutQuad}};
    }

    // The controller wakes before the sound players: it loads the save, whose volumes the
    // players then start with.
    eng::GameObject* ctrlObj = scene.createObject("CharacterSelectController");
    auto* home = ctrlObj->addComponent<CSC>();
    // The controller moves the very content object the scroll view drags, so both act on a single
    // position.
    home->selectpos = row.content;
    home->skeletongraphic = row.figures;
    // Fills in the descriptions alone. The KIND_NAME entries are not touched here, and the loop
    // below reads them, so the controller has to bring its names along when it is created.
    for (int lang = 0; lang < GlobalController::LANG_COUNT; ++lang)
        for (int n = 0; n < art::kCharacterCount; ++n)
            home->charadetail[size_t(lang)][size_t(n)][CSC::KIND_DETAIL] =
                home::characterDescription(lang, n);
    const std::string social = eng::Settings::getString(kCharacterSocialUrl);
    const std::string video = eng::Settings::getString(kCharacterVideoUrl);
    for (int n = 0; n < art::kCharacterCount; ++n) {
        // Row 0 is used whatever language is set, so a character's page address does not change
        // with the display language.
        const std::string& name = home->charadetail[0][size_t(n)][CSC::KIND_NAME];
        home->characterurl[size_t(n)][CSC::URL_SNS] = characterUrl(social, name);
        home->characterurl[size_t(n)][CSC::URL_VIDEO] = characterUrl(video, name);
    }
    home->plumvaleurl = eng::Settings::getString(kOtherGameStoreUrl);
    // The chevrons become buttons here, and pressing one moves the row by a single card.
    ui::bind(*chevrons[0]->addComponent<eng::Button>(), home, &CSC::onPreviousCard);
    ui::bind(*chevrons[1]->addComponent<eng::Button>(), home, &CSC::onNextCard);

    eng::ScrollView* scroll = row.scroll;
    // The scroll view's handlers share this reference and test it on each call, so an event that
    // arrives while the scene is being taken down does not reach a destroyed controller.
    eng::Ref<CSC> ref(home);
    scroll->onBeginDrag.push_back([ref] {
        if (ref) ref->onScrollStart();
    });
    scroll->onEndDrag.push_back([ref] {
        if (ref) ref->onScrollEnd();
    });
    // Reports positions while the row moves. The begin and end handlers above tell the controller
    // when a drag by the player starts and stops.
    scroll->onValueChanged.push_back([ref](Vec2 v) {
        if (ref) ref->onValueChanged(v);
    });
    // A notch of the wheel is one card, as a chevron is.
    scroll->onWheel = [ref](int notches) {
        if (ref) ref->stepCard(notches);
    };
    auto* carousel = ctrlObj->addComponent<RosterCarousel>();
    carousel->content = row.content;
    // These two values repeat the arithmetic of placeOnRow: card k is centred when the content is
    // at firstCardX - spacing * k. If the row's layout changes without them, the carousel works
    // out the wrong centre card.
    carousel->firstCardX = -CSC::DEF_POS;
    carousel->spacing = CSC::CHARA_DISTANCE;
    carousel->cards = row.cards;

    // The remaining parts take the controller by reference and fill in its fields, so all of them
    // have to run before it makes use of those labels and panels.
    home->pointstartext = buildTopBar(scene, root, *home);
    buildDetail(scene, root, *home);
    buildPromotion(scene, root, *home);
    // Has to come before buildSoundSwitches, which finds the two players by name, and after the
    // controller was added above.
    sound::addAudioManagers(scene);
    // Under the flash and the panels, which cover the whole screen.
    buildSoundSwitches(scene, root);
    buildFlash(scene, root, *home);
    buildResetPanel(scene, root, *home);
    buildCreditPanel(scene, root, *home);
}

} // namespace

// Has to run before the scene is built, because the builder reads these four values with
// getString. The two character addresses are patterns with a {name} placeholder; the other two are
// used as they stand.
void defineHomeSettings() {
    eng::Settings::define(kCharacterSocialUrl,
                          std::string("https://partyline.example/characters/{name}"),
                          "Home screen: a character's social-network page ({name}: its name)");
    eng::Settings::define(kCharacterVideoUrl,
                          std::string("https://partyline.example/videos/{name}"),
                          "Home screen: a character's video channel ({name}: its name)");
    eng::Settings::define(kOtherGameStoreUrl, std::string("https://partyline.example/plumvale"),
                          "Home screen: the store page of the other game (Plumvale)");
    eng::Settings::define(kPrivacyPolicyUrl, std::string("https://partyline.example/privacy"),
                          "Home screen: the privacy policy (docs/privacy.html, as published)");
}

// Puts the lower-case name in place of each {name} in the pattern: "videos/{name}" with "Tessaly"
// gives "videos/tessaly". A pattern without the placeholder comes back unchanged, and an empty
// name just removes it. Nothing is escaped, so names should consist of characters that are valid
// in an address.
std::string characterUrl(const std::string& pattern, const std::string& name) {
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold for bytes outside ASCII.
    for (char c : name)
        lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    std::string out = pattern;
    for (size_t at = out.find("{name}"); at != std::string::npos; at = out.find("{name}", at)) {
        // 6 is the length of "{name}". The search then continues behind the inserted text, so a
        // name that itself contained the placeholder could not make the loop run forever.
        out.replace(at, 6, lower);
        at += lower.size();
    }
    return out;
}

// Registers the home scene under the name the account screens load to come back. The steps run in
// a fixed order: the scene is built, its Japanese labels are translated, and then the autoplay
// part is added to the finished screen.
PARTYLINE_CONTENT_MODULE(CharacterSelectScene, 500) {
    eng::SceneManager::registerScene("CharacterSelect", [](eng::Scene& s) {
        buildCharacterSelect(s);
        gametext::localizeScene(s);
        content::autoplay::addToHome(s);
    });
}

} // namespace content
