// MainGameController: the quest beside the run. One quest is always running; it is drawn when a
// run starts and again at the first map set-up after it was completed, pays its reward plus a
// tenth of the mileage run since it began into the run's stars, and (through stageForQuest)
// keeps the run on the map it names.
#include "engine/core/Random.h"
#include "engine/ui/Label.h"
#include "game/run/MainGameController.h"
#include "game/run/RunDisplay.h"
#include "game/state/GameText.h"

#include <initializer_list>
#include <string>

using GC = GlobalController;

namespace {

/// A uniform pick from `values`; a single value is taken without a draw.
int32_t drawOneOf(std::initializer_list<int32_t> values) {
    if (values.size() == 1) return *values.begin();
    int i = eng::Random::range(0, int(values.size()));
    return values.begin()[i];
}

/// The quest mileage: the current map's run counts on top of the total of the run, which
/// already includes it, so a quest completed on the map it started on counts that map twice.
int32_t questMileage() {
    return GC::getnowstagemileage + GC::gettotalmileage;
}

} // namespace

void MainGameController::setNewQuest() {
    GC::isquestcomplete = false;
    GC::clearQuestCount();
    GC::queststartmileage = questMileage();

    run_display::setShown(questparamtext, true);
    run_display::setShown(questslashtext, true);
    run_display::setShown(questprogresstext, true);
    run_display::setShown(questnewtext, true);
    run_display::setShown(questcompletetext, false);
    run_display::setShown(questrewardtext, false);

    GC::questnum = eng::Random::range(0, GC::QUEST_NUMBER_COUNT);
    // The slime quest is never given: its draw becomes the mandragora quest.
    if (GC::questnum == GC::ENEMY_SLIME) GC::questnum = GC::ENEMY_MANDRAGORA;

    const int32_t q = GC::questnum;
    if (q >= GC::PLACE_MEADOW && q <= GC::PLACE_CATSLE) {
        GC::questparam = 2;
        GC::questreward = 100;
    } else if (q == GC::ENEMY_ALL) {
        GC::questparam = drawOneOf({50, 60, 70});
        GC::questreward = GC::questparam;
    } else if (q == GC::ENEMY_SIZE_SMALL || q == GC::ENEMY_OBSTACLE) {
        GC::questparam = drawOneOf({15, 20});
        GC::questreward = GC::questparam;
    } else if (q == GC::ENEMY_SIZE_BIG) {
        GC::questparam = drawOneOf({10, 15});
        GC::questreward = GC::questparam;
    } else if (q >= GC::ENEMY_GOBLIN && q <= GC::ENEMY_KINGDOMKNIGHT) {
        GC::questparam = drawOneOf({5, 10});
        GC::questreward = GC::questparam;
    } else if (q == GC::MAGICALPOWER) {
        GC::questparam = 2;
        GC::questreward = 20;
    } else if (q == GC::DOUBLEJUMP_COUNT) {
        GC::questparam = drawOneOf({20, 25});
        GC::questreward = GC::questparam;
    } else if (q == GC::ENEMY_TRAMPLING) {
        GC::questparam = drawOneOf({10, 15, 20});
        GC::questreward = GC::questparam * 10;
    }
}

void MainGameController::checkQuestStatus() {
    if (GC::isquestcomplete)
        setNewQuest();
    else if (GC::nowgamemode != GC::MODE_GAME_PREPARE)
        run_display::setShown(questnewtext, false);

    // The map just cleared (or, at the start of a run, the map the last run ended on).
    GC::questprogress[size_t(GC::nowstage)] += 1;

    showQuestText();
    size_t quest = size_t(GC::questnum) < size_t(GC::QUEST_NUMBER_COUNT) ? size_t(GC::questnum) : 0;
    if (eng::Label* l = questprogresstext.get()) l->text = std::to_string(GC::questprogress[quest]);
    if (eng::Label* l = questparamtext.get()) l->text = std::to_string(GC::questparam);
}

void MainGameController::showQuestText() {
    size_t lang = size_t(GC::langsetting) < GC::questdetail.size() ? size_t(GC::langsetting) : 0;
    size_t quest = size_t(GC::questnum) < size_t(GC::QUEST_NUMBER_COUNT) ? size_t(GC::questnum) : 0;
    if (eng::Label* l = questtext.get())
        l->text = gametext::tr("＜クエスト＞") + GC::questdetail[lang][quest];
    questtextlang = GC::langsetting;
}

void MainGameController::checkQuestProgress() {
    size_t quest = size_t(GC::questnum) < size_t(GC::QUEST_NUMBER_COUNT) ? size_t(GC::questnum) : 0;
    if (GC::questprogress[quest] < GC::questparam) {
        GC::isquestcomplete = false;
    } else if (!GC::isquestcomplete) {
        // Paid once: the flag stays set until the next quest is drawn.
        GC::isquestcomplete = true;
        GC::questreward += int32_t(float(questMileage() - GC::queststartmileage) * 0.1f);
        GC::getstarcnt += GC::questreward;
    }

    if (GC::isquestcomplete) {
        if (eng::Label* l = questrewardtext.get()) {
            std::string reward = std::to_string(GC::questreward);
            reward.insert(reward.begin(), '+');
            l->text = std::move(reward);
        }
        run_display::setShown(questparamtext, false);
        run_display::setShown(questslashtext, false);
        run_display::setShown(questprogresstext, false);
        run_display::setShown(questcompletetext, true);
        run_display::setShown(questrewardtext, true);
    } else {
        if (eng::Label* l = questprogresstext.get())
            l->text = std::to_string(GC::questprogress[quest]);
        run_display::setShown(questcompletetext, false);
        run_display::setShown(questrewardtext, false);
    }
}
