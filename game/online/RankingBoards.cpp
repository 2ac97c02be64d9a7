/*
 * Finds a board by its position in the list, and logs bad ids and backend classes that boards
 * share.
 */
#include "game/online/RankingBoards.h"

#include "engine/core/Log.h"

#include <map>

const RankingInfo* RankingBoards::GetRankingInfo(int id) const {
    if (items.empty()) {
        eng::Log::error("ランキング設定が１つも見つかりませんでした。");
        return nullptr;
    }
    // With three boards the ids 0 to 2 pass, while -1 and 3 are refused.
    if (id < 0 || id >= int(items.size())) {
        eng::Log::error("存在しないランキングIDが指定されました。指定可能[0~" +
                        std::to_string(items.size() - 1) + "] 指定[" + std::to_string(id) + "]");
        return nullptr;
    }
    return &items[size_t(id)];
}

void RankingBoards::CheckDuplicateClassName() const {
    // Groups in order of first appearance, so the class reported is the first one shared.
    std::vector<std::string> order;
    std::map<std::string, int> uses;
    // A name not seen before starts at 0 and joins the order once: classes B, A, A, B give the
    // order B, A, so B is reported.
    for (const auto& board : items)
        if (uses[board.ClassName]++ == 0) order.push_back(board.ClassName);
    for (const auto& name : order)
        if (uses[name] > 1) {
            eng::Log::error("いくつかのRanking設定でClassNameが重複しています。ClassName=[" + name +
                            "]");
            return;
        }
}
