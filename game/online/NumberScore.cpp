/*
 * Turns the number into text: display follows the board's pattern when set, saving ignores it.
 */
#include "game/online/NumberScore.h"

#include "game/online/ScoreFormat.h"

std::string NumberScore::TextForDisplay() const {
    return format.empty() ? ScoreFormat::decimal(score) : ScoreFormat::number(score, format);
}

std::string NumberScore::TextForSave() const {
    return ScoreFormat::decimal(score);
}
