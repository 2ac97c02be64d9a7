/*
 * Writes a time score's ticks with its own pattern, or the default date-time form when that is
 * empty.
 */
#include "game/online/TimeScore.h"

#include "game/online/ScoreFormat.h"

std::string TimeScore::TextForDisplay() const {
    return ScoreFormat::dateTime(time.count(),
                                 format.empty() ? ScoreFormat::kDefaultDateTime : format);
}
