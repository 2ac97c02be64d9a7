/*
 * Turns a stored score text back into a score object of the board's kind, carrying the board's
 * display pattern.
 */
#include "game/online/RankingInfo.h"

#include "engine/core/Log.h"
#include "game/online/NumberScore.h"
#include "game/online/ScoreFormat.h"
#include "game/online/TimeScore.h"

std::shared_ptr<IScore> RankingInfo::BuildScore(const std::string& scoreText) const {
    switch (Type) {
    case ScoreType::Number:
        if (auto v = ScoreFormat::parseDouble(scoreText))
            return std::make_shared<NumberScore>(*v, CustomFormat);
        // Text that does not parse leaves the switch for the shared warning below; an unknown Type
        // returns null without it.
        break;
    case ScoreType::Time:
        if (auto ticks = ScoreFormat::parseInt64(scoreText))
            return std::make_shared<TimeScore>(TimeScore::TimeSpan(*ticks), CustomFormat);
        break;
    default:
        return nullptr;
    }
    eng::Log::warning("不正なデータが渡されました。[" + scoreText + "]");
    return nullptr;
}
