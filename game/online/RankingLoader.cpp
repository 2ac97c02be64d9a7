/*
 * Finds the loader among the open scenes and carries a score to the board scene. The number and
 * time overloads look up the board, wrap the value with its display pattern and pass both to the
 * third overload, which checks the kind, stores them and opens the scene.
 */
#include "game/online/RankingLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/online/NumberScore.h"

RankingLoader* RankingLoader::Instance() {
    if (RankingLoader* live = instance.get()) return live;
    RankingLoader* found = nullptr;
    for (const auto& scene : eng::SceneManager::openScenes()) {
        scene->forEachObject([&](eng::GameObject& o) {
            if (!o.activeInHierarchy()) return true;
            found = o.getComponent<RankingLoader>();
            // True goes on to the next object; false ends the walk at the first loader found.
            return found == nullptr;
        });
        if (found) break;
    }
    if (!found) {
        eng::Log::error("RankingLoaderis nothing");
        return nullptr;
    }
    instance = found;
    return found;
}

void RankingLoader::start() {
    if (RankingBoards) RankingBoards->CheckDuplicateClassName();
}

bool RankingLoader::SendScoreAndShowRanking(double score, int boardId) {
    const RankingInfo* board = RankingBoards ? RankingBoards->GetRankingInfo(boardId) : nullptr;
    // GetRankingInfo logs its own failures, so only a missing asset needs a line here.
    if (!RankingBoards) eng::Log::error("ランキング設定が１つも見つかりませんでした。");
    if (!board) return false;
    return SendScoreAndShowRanking(std::make_shared<NumberScore>(score, board->CustomFormat),
                                   *board);
}

bool RankingLoader::SendScoreAndShowRanking(TimeScore::TimeSpan time, int boardId) {
    const RankingInfo* board = RankingBoards ? RankingBoards->GetRankingInfo(boardId) : nullptr;
    if (!RankingBoards) eng::Log::error("ランキング設定が１つも見つかりませんでした。");
    if (!board) return false;
    return SendScoreAndShowRanking(std::make_shared<TimeScore>(time, board->CustomFormat), *board);
}

bool RankingLoader::SendScoreAndShowRanking(std::shared_ptr<const IScore> score,
                                            const RankingInfo& board) {
    if (!score || board.Type != score->Type()) {
        eng::Log::error("スコアの型が違います。");
        return false;
    }
    // Stored before the load because the board scene reads both from here when it starts. A
    // refused score returns above and leaves the previous pair untouched.
    CurrentRanking = board;
    LastScore = std::move(score);
    eng::SceneManager::loadAdditive("Ranking");
    return true;
}
