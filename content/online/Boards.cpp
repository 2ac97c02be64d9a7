/*
 * Builds the game's ranking board list on the first call and returns that same constant object
 * afterwards, with a single numeric board ordered from the highest score down.
 */
#include "content/online/Boards.h"

#include "game/online/RankingBoards.h"

namespace content::online {

const RankingBoards& rankingBoards() {
    static const RankingBoards boards = [] {
        RankingBoards b;
        RankingInfo hiScore;
        hiScore.BoardName = "ハイスコア";
        hiScore.ClassName = "HiScore";
        hiScore.Type = ScoreType::Number;
        hiScore.Order = ScoreOrder::OrderByDescending;
        b.items.push_back(hiScore);
        return b;
    }();
    return boards;
}

} // namespace content::online
