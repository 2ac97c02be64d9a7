/*
 * Sets up one map of a run and then refreshes its display. awake settles the game mode and the
 * quest before it picks the map, because the quest decides the map; start then prepares the music,
 * gauge and button. Outside play, update does no more than rewrite the quest text after a language
 * switch. Quest, mileage, combo and magic values live in the static GlobalController, which
 * carries them from map to map.
 */
#include "game/run/MainGameController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/run/RunDisplay.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/Controls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

using GC = GlobalController;

namespace {

/// No map is given a goal further than this.
constexpr int32_t kMaxStageMileage = 1000;

} // namespace

// ---- Rules -------------------------------------------------------------------------------

GlobalController::STAGE MainGameController::stageForQuest(int32_t questnum,
                                                          GlobalController::STAGE previous) {
    // Place quests are cast straight to a stage, which relies on the PLACE values and STAGE
    // keeping the same numbers.
    if (questnum >= GC::PLACE_MEADOW && questnum <= GC::PLACE_CATSLE) return GC::STAGE(questnum);
    // Enemy quests lead to the map listed for that enemy; a number not listed here goes on to the
    // random draw below.
    switch (questnum) {
    case GC::ENEMY_SLIME:
    case GC::ENEMY_GOBLIN:
    case GC::ENEMY_ORGE:
        return GC::Meadow;
    case GC::ENEMY_REDCRAB:
    case GC::ENEMY_HIPPO:
        return GC::Swamp;
    case GC::ENEMY_STONEGOLEM:
    case GC::ENEMY_REDFLOG:
        return GC::Cave;
    case GC::ENEMY_MINOTAUR:
    case GC::ENEMY_SKELETONFIGHTER:
        return GC::Desert;
    case GC::ENEMY_SNOWJR:
    case GC::ENEMY_SNOWMAN:
        return GC::Snow;
    case GC::ENEMY_FIREBALL:
    case GC::ENEMY_FIREGIANT:
        return GC::Volcano;
    case GC::ENEMY_MANDRAGORA:
    case GC::ENEMY_OLDBIGTREE:
        return GC::Forest;
    case GC::ENEMY_ARMORGHOST:
    case GC::ENEMY_KINGDOMKNIGHT:
        return GC::Catsle;
    default:
        break;
    }
    // Quests that name no map (every kind of knock-out, magic, double jumps, stomps) never
    // replay the map just left.
    int stage = eng::Random::range(0, GC::STAGE_COUNT);
    // Draws again until the result differs from the previous map; the loop can end only because
    // there is more than one stage.
    while (stage == previous)
        stage = eng::Random::range(0, GC::STAGE_COUNT);
    return GC::STAGE(stage);
}

int32_t MainGameController::stageMileage(int32_t goalsReached) {
    // No cleared maps give 300, one gives 400 and seven give 1000; from there on the cap keeps the
    // goal at 1000.
    float goal = float(goalsReached) * 100.0f + DEFAULT_MILEAGE;
    return std::min(int32_t(goal), kMaxStageMileage);
}

// ---- Set-up ------------------------------------------------------------------------------

void MainGameController::reportMissingReferences() const {
    // Only logs, so set-up carries on with a reference missing.
    auto check = [this](bool present, const char* field) {
        if (!present)
            eng::Log::error(std::string("MainGameController on '") + gameObject().name() + "': '" +
                            field + "' is not set in the scene");
    };
    check(bool(remainmileagebar), "remainmileagebar");
    check(bool(goalmileagetext), "goalmileagetext");
    check(bool(magicalgauge), "magicalgauge");
    check(bool(magicalbutton), "magicalbutton");
    check(bool(MagicalPowerFlash), "MagicalPowerFlash");
    check(bool(bgmaudio), "bgmaudio");
    check(bool(seaudio), "seaudio");
    check(bool(maincamera), "maincamera");
    check(bool(combotext), "combotext");
    check(bool(questtext), "questtext");
    check(bool(questprogresstext), "questprogresstext");
    check(bool(questslashtext), "questslashtext");
    check(bool(questparamtext), "questparamtext");
    check(bool(questrewardtext), "questrewardtext");
    check(bool(questcompletetext), "questcompletetext");
    check(bool(questnewtext), "questnewtext");
}

void MainGameController::awake() {
    reportMissingReferences();

    GC::iscontinue = true;
    checkComboText();
    // The mode is static and outlives the scene, so STAGECLEAR here means a run is under way. Any
    // other mode starts in PREPARE with a fresh quest.
    if (GC::nowgamemode == GC::MODE_GAME_STAGECLEAR) {
        // The next map of a run: play goes on with the running quest.
        GC::nowgamemode = GC::MODE_GAME_PLAYING;
    } else {
        GC::nowgamemode = GC::MODE_GAME_PREPARE;
        setNewQuest();
    }
    // Both still see the map just left in nowstage.
    checkQuestStatus();
    checkQuestProgress();

    // The old stage is passed in before it is overwritten, as the one a random draw must avoid. A
    // place or enemy quest can still lead to the same map again.
    GC::nowstage = stageForQuest(GC::questnum, GC::nowstage);

    const eng::Template* map = StageObject[size_t(GC::nowstage)];
    const eng::Template* background = StageBackgroundObject[size_t(GC::nowstage)];
    if (!map)
        eng::Log::error("MainGameController: no map template for map " +
                        std::to_string(int(GC::nowstage)));
    if (!background)
        eng::Log::error("MainGameController: no background template for map " +
                        std::to_string(int(GC::nowstage)));
    stageobj = map ? eng::instantiate(map, {0, 0, 0}) : nullptr;
    if (background) eng::instantiate(background, {0, 0, 0});

    GC::nextstagemileage = stageMileage(GC::nowgoalcnt);
    if (eng::Label* l = goalmileagetext.get()) l->text = std::to_string(GC::nextstagemileage);
    if (eng::Slider* bar = remainmileagebar.get()) {
        bar->setValue(0);
        bar->setMaxValue(float(GC::nextstagemileage));
    }
}

void MainGameController::start() {
    if (BGMAudioManagerScript* music = bgmaudio.get()) {
        size_t track = size_t(GC::nowstage);
        // A stage beyond the end of the track list passes null instead of reading past the list.
        music->playBGM(track < music->bgm.size() ? music->bgm[track] : nullptr);
    }
    // Comes before the magical mode check, since ending the mode brings up a flash that hiding
    // afterwards would remove.
    run_display::setShown(MagicalPowerFlash, false);
    if (GC::magicalmode) {
        // The last map was cleared during magical mode: it ends here, at the new map's start.
        endOfMagicalMode();
    } else if (eng::Slider* gauge = magicalgauge.get()) {
        gauge->setMaxValue(GC::maxmagicalpower);
        gauge->setValue(GC::magicalpower);
    }
    run_display::setShown(magicalgauge, true);
    // Hidden at every map start; checkMagicalGauge shows it again once the gauge is full.
    run_display::setShown(magicalbutton, false);
}

// ---- Frame step --------------------------------------------------------------------------

void MainGameController::update() {
    // The pause panel can switch the language with the run on screen.
    if (questtextlang >= 0 && questtextlang != GC::langsetting) showQuestText();
    if (GC::nowgamemode != GC::MODE_GAME_PLAYING) return;
    // The magical button's keys and pad buttons do what the shown button does, while the game
    // runs (not behind the pause panel).
    if (controls::magicPressed() && eng::Time::timeScale() > 0)
        if (eng::Button* b = magicalbutton.get(); b && b->isActiveAndEnabled()) b->press();

    eng::Slider* bar = remainmileagebar.get();
    eng::Label* goal = goalmileagetext.get();
    // With a goal of 300 and 120 covered, the bar stands at 120 and the label counts 180 left.
    // From 300 on, the bar stays at its maximum and the label no longer shows a number.
    if (GC::getnowstagemileage < GC::nextstagemileage) {
        if (bar) bar->setValue(float(GC::getnowstagemileage));
        if (goal) goal->text = std::to_string(GC::nextstagemileage - GC::getnowstagemileage);
    } else {
        if (bar) bar->setValue(float(GC::nextstagemileage));
        if (goal) goal->text = "Soon!";
    }
    checkMagicalGauge();
    // Polled every frame, so a quest is completed during play and need not wait for the next map's
    // set-up.
    checkQuestProgress();
    checkComboText();
}

void MainGameController::checkComboText() {
    eng::Label* label = combotext.get();
    if (!label) return;
    // A combo below 2 hides the counter but keeps its text, which the comparison further down
    // reads later.
    if (GC::nowcombo < 2) {
        label->gameObject().setActive(false);
        return;
    }
    // The label remembers the last number shown; a combo equal to it changes nothing, even
    // after the combo was broken in between.
    int shown = 0;
    const std::string& t = label->text;
    auto r = std::from_chars(t.data(), t.data() + t.size(), shown);
    // from_chars stops at the first character that is no digit, so "12x" would yield 12; checking
    // that the end was reached rejects it. Text that is not a plain number counts as different and
    // is replaced.
    bool isNumber = r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty();
    if (isNumber && shown == GC::nowcombo) return;
    // Switched off and on around the change because activating the object is what replays the pop;
    // new text alone would not.
    label->gameObject().setActive(false);
    label->text = std::to_string(GC::nowcombo);
    label->gameObject().setActive(true);
}
