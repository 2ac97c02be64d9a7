/*
 * Runs the character select screen: a row of cards that settles on the nearest one, stars spent to
 * unlock characters, and panels over the row. Each update takes the arrow keys, derives the
 * selected card from the row's position, then moves the row toward a target. The selection is thus
 * a result of the position: keys, buttons and pad only set stepTarget_, and a finger moves the row
 * itself. Text and prices read the levels, stars and language shared through GlobalController, so
 * awake loads the save before it fills any label.
 */
#include "game/home/CharacterSelectController.h"

#include "engine/core/CharConv.h"
#include "game/Names.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiTween.h"
#include "game/state/GameText.h"
#include "game/state/SaveFileHooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Indexed by card number, so the order must match the character ids in GlobalController. The
// roster's last two cards are not characters and get their names in the constructor.
constexpr const char* kCharacterNames[GlobalController::CHARANUM_COUNT - 2] = {
    "Tessaly",  "Quillon",  "Dravina", "Bellamor", "Ostrelle", "Vesperin",
    "Tamsoria", "Gwenolde", "Ixarra",  "Corvaine", "Hestrel",  "Lumenor",
    "Galvessa", "Zephrine", "Wistara", "Drumorah", "Selvarin", "Nimbrett"};

// The shortest text that reads back to the same float, as the log lines write numbers.
std::string floatText(float v) {
    // Far more room than the shortest text of any float needs. The text is not zero-terminated, so
    // the string is built from the end pointer.
    char buf[32];
    auto r = eng::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Switching off and on again makes the object become active anew even if it was already showing,
// which restarts a UiTween on it that has playOnShow set.
void replay(const eng::Ref<eng::GameObject>& obj) {
    if (eng::GameObject* o = obj.get()) {
        o->setActive(false);
        o->setActive(true);
    }
}

void show(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->setActive(on);
}

} // namespace

CharacterSelectController::CharacterSelectController() {
    // Every language's row is filled up front, with the language passed to tr explicitly. The
    // stored card texts therefore don't depend on the current setting, and a language switch only
    // has to read another row.
    for (int lang = 0; lang < GlobalController::LANG_COUNT; ++lang) {
        auto& row = charadetail[size_t(lang)];
        for (int n = 0; n < GlobalController::CHARANUM_COUNT - 2; ++n)
            row[size_t(n)][KIND_NAME] = kCharacterNames[n];
        const auto l = GlobalController::LANG(lang);
        row[GlobalController::InitializeCard][KIND_NAME] = gametext::tr("忘却のカード", l);
        row[GlobalController::InitializeCard][KIND_DETAIL] =
            gametext::tr("全ての記録を初期化する魔法のカード", l);
        row[GlobalController::Credit][KIND_NAME] = gametext::tr("創造の巻物", l);
        row[GlobalController::Credit][KIND_DETAIL] =
            gametext::tr("この世界を造り出した者達の名前が記載されているという巻物", l);
    }
}

void CharacterSelectController::prepareGameData() {
    SaveFileHooks::prepare();
}

// ---- Start-up ------------------------------------------------------------------------------

void CharacterSelectController::awake() {
    GlobalController::Initialize();
    GlobalController::iscontinue = false;
    auto& level = GlobalController::characterlevel;
    for (int card : {int(GlobalController::Tessaly), int(GlobalController::InitializeCard),
                     int(GlobalController::Credit)})
        if (size_t(card) < level.size()) level[size_t(card)] = 1;
    // The order matters: the save hooks are prepared before the load, the roster check works on
    // the loaded levels, and the star label, price and language caption further down read the
    // loaded values.
    prepareGameData();
    GlobalController::loadGameData();
    GlobalController::checkOpenCharacterNum();

    nowscrolling = false;
    selectcharanum = 0;
    oldselectcharanum = 0;
    targetposx = -DEF_POS;

    if (eng::Label* l = pointstartext.get())
        l->text = std::to_string(GlobalController::totalstarcnt);
    show(plumvalelogo, false);
    show(charaopenflash, false);
    show(initializepanel, false);

    eng::Scene* scene = gameObject().scene();
    eng::GameObject* music = scene ? scene->find(names::object::BGMAudioManager, true) : nullptr;
    eng::GameObject* effects = scene ? scene->find(names::object::SEAudioManager, true) : nullptr;
    bgmaudio = music ? music->getComponent<BGMAudioManagerScript>() : nullptr;
    seaudio = effects ? effects->getComponent<SEAudioManagerScript>() : nullptr;
    if (!bgmaudio) eng::Log::warning("CharacterSelect: no music player \"BGMAudioManager\"");
    if (!seaudio) eng::Log::warning("CharacterSelect: no effect player \"SEAudioManager\"");

    // setCharacterAdjust changes animation and text only when the selection changes. Card 0 is
    // already selected at this point, so its first animation and text have to be set here.
    setFigureAnimation(0, "Run", RUN_ANIM_SPEED);
    setCharacterDetailText();
    if (eng::Label* l = languagecaption.get()) l->text = gametext::otherLanguageName();
}

void CharacterSelectController::start() {
    BGMAudioManagerScript* music = bgmaudio.get();
    if (music && size_t(BGMAudioManagerScript::CHARACTER_SELECT) < music->bgm.size())
        music->playBGM(music->bgm[BGMAudioManagerScript::CHARACTER_SELECT]);
}

void CharacterSelectController::update() {
    using eng::Input;
    using eng::Key;
    // The row moves only while it is what the player looks at, not under an open panel. A pad
    // moves it through the confirm button's focus (see onConfirmNavigate).
    auto open = [](const eng::Ref<eng::GameObject>& p) { return p && p->activeInHierarchy(); };
    if (!open(initializepanel) && !open(creditpanel)) {
        if (Input::keyDown(Key::Left)) stepCard(-1);
        if (Input::keyDown(Key::Right)) stepCard(1);
    }
    // Selection comes before movement: checkScrollPosition heads for the targetposx that
    // setCharacterAdjust has just derived from this frame's position.
    setCharacterAdjust();
    checkScrollPosition();
}

// ---- Roster and unlocking ------------------------------------------------------------------

int32_t CharacterSelectController::getNeedOpenCharaStar() const {
    // The price depends on how many cards are open, not on which card is bought. With 3 open the
    // index is 1, with 4 it is 2; past the end of the table the last price stays in force.
    const int32_t i = GlobalController::opencharacternum - 2;
    const int32_t last = int32_t(NEEDCHARAOPENSTAR.size()) - 1;
    // A count below 2 cannot happen (three cards are always open); it prices like the first.
    if (i < 0) return NEEDCHARAOPENSTAR[0];
    return i < last ? NEEDCHARAOPENSTAR[size_t(i)] : NEEDCHARAOPENSTAR[size_t(last)];
}

void CharacterSelectController::setCharacterDetailText() {
    const size_t s = size_t(selectcharanum);
    // A negative setting turns into a huge size_t and fails the comparison, so it falls back to
    // row 0 just as a too large one does.
    const size_t lang = size_t(GlobalController::langsetting) < charadetail.size()
                            ? size_t(GlobalController::langsetting)
                            : 0;
    const auto& level = GlobalController::characterlevel;
    eng::Label* name = characternametext.get();
    eng::Label* detail = charadetailtext.get();
    if (s < level.size() && level[s] != 0 && s < charadetail[lang].size()) {
        if (name) name->text = charadetail[lang][s][KIND_NAME];
        if (detail) detail->text = charadetail[lang][s][KIND_DETAIL];
    } else {
        if (name) name->text = gametext::tr("？？？");
        if (detail)
            detail->text = gametext::fill(gametext::tr("ポイントスター：{0}個でキャラクター開放！"),
                                          std::to_string(getNeedOpenCharaStar()));
    }
    replay(snslogopanel);
}

void CharacterSelectController::onCharacterSelect() {
    const int32_t s = selectcharanum;
    auto& level = GlobalController::characterlevel;
    // The special cards are the roster's last two, also when a save made the level array longer
    // than the roster: counted from its end they would be playable characters and start a run.
    const int32_t n = GlobalController::CHARANUM_COUNT;
    if (s == n - 1) {
        show(creditpanel, true);
        return;
    }
    if (s == n - 2) {
        show(initializepanel, true);
        return;
    }
    // The level array comes from shared state and may be shorter than the roster, so its size is
    // checked as well as the card number.
    if (s < 0 || s >= n || size_t(s) >= level.size()) return;
    if (level[size_t(s)] != 0) {
        GlobalController::selectedplayerid = s;
        eng::SceneManager::load("MainGame");
        return;
    }
    // Read before the level changes, because the price follows the number of open cards and this
    // unlock must be charged at the price on display.
    const int32_t price = getNeedOpenCharaStar();
    if (GlobalController::totalstarcnt <= price) {
        refuseUnlock();
        return;
    }
    GlobalController::totalstarcnt -= price;
    if (eng::Label* l = pointstartext.get())
        l->text = std::to_string(GlobalController::totalstarcnt);
    level[size_t(s)] += 1;
    // The roster check runs before the text is rebuilt, and the save comes after both the star
    // total and the level have changed, so the file never holds one without the other.
    GlobalController::checkOpenCharacterNum();
    setCharacterDetailText();
    GlobalController::saveGameData();
    if (SEAudioManagerScript* se = seaudio.get();
        se && size_t(SEAudioManagerScript::SHAIN) < se->se.size())
        se->playSE(se->se[SEAudioManagerScript::SHAIN]);
    replay(charaopenflash);
}

void CharacterSelectController::refuseUnlock() {
    // Not enough stars: the price line shakes and turns red for a moment, with a dull knock.
    if (eng::UiTween* t = pricelineshake.get()) t->play();
    if (eng::Label* l = charadetailtext.get()) {
        // The colour is remembered only on the first refusal. A second press while the line is
        // still red would otherwise store the red as the normal colour, and the line would never
        // change back.
        if (!pricehighlighted) pricelinecolor = l->color;
        l->color = PRICE_REFUSED_COLOR;
        pricehighlighted = true;
    }
    if (SEAudioManagerScript* se = seaudio.get();
        se && size_t(SEAudioManagerScript::DAMAGE1) < se->se_damage.size())
        se->playSE(se->se_damage[SEAudioManagerScript::DAMAGE1]);
    invoke(&CharacterSelectController::endUnlockRefusal, PRICE_REFUSED_SECONDS);
}

void CharacterSelectController::endUnlockRefusal() {
    // Repeated presses can schedule this more than once; a call that finds the highlight already
    // cleared leaves the label alone.
    if (!pricehighlighted) return;
    if (eng::Label* l = charadetailtext.get()) l->color = pricelinecolor;
    pricehighlighted = false;
}

void CharacterSelectController::initializeGameData() {
    GlobalController::deleteGameData();
    // Loading the same scene again runs awake anew, so the labels, the roster and the selection
    // are rebuilt after the delete.
    eng::SceneManager::load("CharacterSelect");
}

void CharacterSelectController::closeInitializePanel() {
    show(initializepanel, false);
}

void CharacterSelectController::closeCreditPanel() {
    show(creditpanel, false);
}

// ---- The row -------------------------------------------------------------------------------

bool CharacterSelectController::isCharacterCard(int32_t card) const {
    return card >= 0 && card < GlobalController::CHARANUM_COUNT - 2;
}

eng::SkeletonGraphic* CharacterSelectController::figure(int32_t card) const {
    // The sign is tested before the cast to size_t. Null means the card has no figure, and callers
    // skip the animation then.
    if (card < 0 || size_t(card) >= skeletongraphic.size()) return nullptr;
    return skeletongraphic[size_t(card)].get();
}

void CharacterSelectController::setFigureAnimation(int32_t card, const char* name, float speed) {
    if (eng::SkeletonGraphic* g = figure(card))
        g->state().setAnimation(0, name, true)->setTimeScale(speed);
}

void CharacterSelectController::setCharacterAdjust() {
    eng::RectTransform* content = selectpos.get();
    if (!content) return;
    const float x = content->anchoredPosition.x;
    oldselectcharanum = selectcharanum;
    // Card k rests at -DEF_POS - k * CHARA_DISTANCE. The division cuts off the fraction and the
    // test below rounds up beyond the half: 2.6 distances along gives 2, then 3, while 2.4 stays
    // 2. This also repairs a resting position that float error turns into 2.9999.
    selectcharanum = int32_t(std::fabs((x + DEF_POS) / CHARA_DISTANCE));
    if (x > -DEF_POS) {
        // Right of the first card the absolute value would count upwards again, so the index is
        // forced to 0.
        selectcharanum = 0;
    } else if (x < -CHARA_DISTANCE * float(selectcharanum) - CHARA_DISTANCE * 0.5f - DEF_POS) {
        selectcharanum = selectcharanum + 1;
    }
    const int32_t cards = GlobalController::CHARANUM_COUNT;
    // A row dragged beyond its end still selects the last card. The logged target is the one from
    // the previous call, as targetposx is only updated at the end.
    if (selectcharanum >= cards) {
        selectcharanum = cards - 1;
        eng::Log::info("t:" + floatText(targetposx) + " s:" + std::to_string(selectcharanum));
    }
    // Moving the figure among its siblings does not disturb the card numbers, since figures are
    // looked up through skeletongraphic and not by their place in the scene.
    if (isCharacterCard(selectcharanum))
        if (eng::SkeletonGraphic* g = figure(selectcharanum)) g->transform().setAsLastSibling();
    if (selectcharanum != oldselectcharanum) {
        setCharacterDetailText();
        if (isCharacterCard(selectcharanum)) {
            if (isCharacterCard(oldselectcharanum))
                setFigureAnimation(oldselectcharanum, "Idle", IDLE_ANIM_SPEED);
            setFigureAnimation(selectcharanum, "Run", RUN_ANIM_SPEED);
        }
        show(plumvalelogo, selectcharanum == GlobalController::Galvessa);
    }
    // Where the row settles when no step is pending: the resting position of the nearest card.
    targetposx = -DEF_POS - CHARA_DISTANCE * float(selectcharanum);
}

void CharacterSelectController::onPreviousCard() {
    stepCard(-1);
}

void CharacterSelectController::onNextCard() {
    stepCard(1);
}

void CharacterSelectController::stepCard(int32_t direction) {
    // A step during a running step counts from its goal, so two quick presses on card 3 lead to
    // card 5 although the row has barely moved. The ends clamp and do not wrap around.
    const int32_t from = stepTarget_ >= 0 ? stepTarget_ : selectcharanum;
    stepTarget_ = std::clamp(from + direction, 0, GlobalController::CHARANUM_COUNT - 1);
}

// Left and right are reported as handled even at the ends of the row, where the clamped step moves
// nothing; other directions return false.
bool CharacterSelectController::onConfirmNavigate(eng::PadButton direction) {
    if (direction == eng::PadButton::Left) {
        stepCard(-1);
        return true;
    }
    if (direction == eng::PadButton::Right) {
        stepCard(1);
        return true;
    }
    return false;
}

void CharacterSelectController::checkScrollPosition() {
    if (nowscrolling) {
        stepTarget_ = -1; // a finger on the row takes over
        return;
    }
    eng::RectTransform* content = selectpos.get();
    if (!content) return;
    float x = content->anchoredPosition.x;
    float t = targetposx;
    // A pending step overrides the nearest card. Without it the row would be pulled back to the
    // old card, which stays the nearest until half the distance is covered.
    if (stepTarget_ >= 0) {
        t = -DEF_POS - CHARA_DISTANCE * float(stepTarget_);
        // Exact comparison works because the clamping below assigns t itself on arrival; the step
        // is then dropped on the next call.
        if (x == t) stepTarget_ = -1;
    }
    const float step = SCROLL_ADJUST_SPEED * eng::Time::deltaTime();
    // Moves at constant speed and stops on the target instead of overshooting: from -100 toward
    // -110 with a step of 16, x becomes -116 and is set to -110. With x already at t, the else
    // branch leaves it there.
    if (x > t) {
        x -= step;
        if (x < t) x = t;
    } else {
        x += step;
        if (x > t) x = t;
    }
    content->anchoredPosition.x = x;
}

void CharacterSelectController::onScrollStart() {
    nowscrolling = true;
}

void CharacterSelectController::onScrollEnd() {
    nowscrolling = false;
}

// Nothing to do on a scroll event, since setCharacterAdjust reads the row's position every frame.
void CharacterSelectController::onValueChanged(eng::Vec2) {}

void CharacterSelectController::onRankingButtonPushed() {
    eng::SceneManager::load("RankingBoard");
}

void CharacterSelectController::openUrl(const std::string& url) const {
    // A card without a link has an empty text, and its button then does nothing, without a
    // warning.
    if (url.empty()) return;
    if (!eng::Device::openUrl(url)) eng::Log::warning("Could not open " + url);
}

void CharacterSelectController::onLanguageButtonPressed() {
    // The switch comes first, because the detail text and the caption are both looked up by the
    // current language.
    gametext::switchLanguage();
    setCharacterDetailText();
    if (eng::Label* l = languagecaption.get()) l->text = gametext::otherLanguageName();
}

void CharacterSelectController::onTwitterButtonPressed() {
    // Cards beyond the end of the link table are ignored.
    if (size_t(selectcharanum) < characterurl.size())
        openUrl(characterurl[size_t(selectcharanum)][URL_SNS]);
}

void CharacterSelectController::onYoutubeButtonPressed() {
    if (size_t(selectcharanum) < characterurl.size())
        openUrl(characterurl[size_t(selectcharanum)][URL_VIDEO]);
}

void CharacterSelectController::onPlumvaleButtonPushed() {
    openUrl(plumvaleurl);
}
