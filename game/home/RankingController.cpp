/*
 * Fills the result screen from GlobalController's static run data and writes the save. awake does
 * the one-time set-up; checkRewardStatus then polls every frame for the reward flag. The run's
 * values must therefore still be in GlobalController when this scene loads.
 */
#include "game/home/RankingController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/online/RankingLoader.h"
#include "game/online/RewardMovie.h"
#include "game/state/GlobalController.h"

namespace {

// Returns null, with a warning, when the scene, the object or its label is missing, so callers
// must check the result.
eng::Label* labelOf(eng::Scene* scene, const char* name) {
    eng::GameObject* o = scene ? scene->find(name, true) : nullptr;
    eng::Label* l = o ? o->getComponent<eng::Label>() : nullptr;
    if (!l) eng::Log::warning(std::string("RankingController: no label \"") + name + "\"");
    return l;
}

void setActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->setActive(on);
}

} // namespace

void RankingController::awake() {
    eng::Scene* scene = gameObject().scene();
    getstartext = labelOf(scene, "GetStarText");
    totalstartext = labelOf(scene, "TotalStarText");
    if (eng::Label* l = getstartext.get()) l->text = std::to_string(GlobalController::getstarcnt);
    if (eng::Label* l = totalstartext.get())
        l->text = std::to_string(GlobalController::totalstarcnt);

    const bool afterRun = GlobalController::iscontinue;
    setActive(retrybutton, afterRun);
    setActive(getstarobj, afterRun);
    setActive(rewardobj, afterRun);

    if (RankingLoader* loader = RankingLoader::Instance())
        loader->SendScoreAndShowRanking(double(GlobalController::gettotalmileage), 0);

    GlobalController::saveGameData();
    // Baseline for checkRewardStatus, taken after the save: with 120 stored here and a total of
    // 150 after the reward, the first poll saves and later polls find the totals equal.
    savedtotalstarcnt_ = GlobalController::totalstarcnt;
}

void RankingController::checkRewardStatus() {
    if (!GlobalController::isRewardSuccessed) return;
    setActive(rewardobj, false);
    if (eng::Label* l = totalstartext.get())
        l->text = std::to_string(GlobalController::totalstarcnt);
    // The flag stays up until the next run: save only when the total moved, not every frame.
    if (GlobalController::totalstarcnt != savedtotalstarcnt_) {
        GlobalController::saveGameData();
        savedtotalstarcnt_ = GlobalController::totalstarcnt;
    }
}

void RankingController::onRetryPressed() {
    // The mode is set after Initialize, so nothing that call resets can override it, and both come
    // before the scene load.
    GlobalController::Initialize();
    GlobalController::nowgamemode = GlobalController::MODE_GAME_PREPARE;
    eng::SceneManager::load("MainGame");
}

void RankingController::onHomePressed() {
    eng::SceneManager::load("CharacterSelect");
}

// Only starts the video. The payment is noticed later, when checkRewardStatus sees
// isRewardSuccessed.
void RankingController::onRewardPressed() {
    eng::GameObject* offer = rewardobj.get();
    RewardMovie* movie = offer ? offer->getComponentInChildren<RewardMovie>() : nullptr;
    if (!movie) {
        eng::Log::warning("RankingController: the reward offer has no RewardMovie");
        return;
    }
    movie->ShowRewardAd();
}
