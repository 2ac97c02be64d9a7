// The result scene's door to the ranking board: it keeps the board and the score being offered
// and opens the board scene "Ranking" over the current scenes, which reads them back from here.
#pragma once

#include "engine/core/Component.h"
#include "game/online/IScore.h"
#include "game/online/RankingBoards.h"
#include "game/online/RankingInfo.h"
#include "game/online/TimeScore.h"

#include <memory>
#include <optional>

class RankingLoader : public eng::Behaviour {
public:
    /// The boards asset; set in the scene.
    const ::RankingBoards* RankingBoards = nullptr;
    /// The board being shown (none until a board was opened).
    std::optional<RankingInfo> CurrentRanking;
    /// The score being offered.
    std::shared_ptr<const IScore> LastScore;

    /// The loader of the open scenes: the one found last time while it lives, else the first
    /// active one in load order. nullptr, with an error line, when there is none.
    static RankingLoader* Instance();

    /// Checks the boards asset.
    void start() override;

    /// Offers `score` as a number score on board `boardId` and opens the board. False (logged)
    /// when there is no such board.
    bool SendScoreAndShowRanking(double score, int boardId);
    /// Offers `time` as a time score on board `boardId` and opens the board.
    bool SendScoreAndShowRanking(TimeScore::TimeSpan time, int boardId);
    /// Offers `score` on `board` and opens the board scene additively. False, with the error
    /// "スコアの型が違います。", when the score is not of the board's kind; nothing opens then.
    bool SendScoreAndShowRanking(std::shared_ptr<const IScore> score, const RankingInfo& board);

    const char* typeName() const override { return "RankingLoader"; }

private:
    static inline eng::Ref<RankingLoader> instance;
};
