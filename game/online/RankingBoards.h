// The boards asset: every ranking board the game knows, indexed by board id.
#pragma once

#include "game/online/RankingInfo.h"

#include <vector>

class RankingBoards {
public:
    std::vector<RankingInfo> items;

    /// Board `id`, or nullptr with an error line when there are no boards or no such id. The
    /// board lives as long as this asset and its items are left unchanged.
    const RankingInfo* GetRankingInfo(int id) const;
    /// Logs an error naming the first backend class that more than one board uses.
    void CheckDuplicateClassName() const;
};
