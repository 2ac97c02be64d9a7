// A score that is a plain number (the run's mileage).
#pragma once

#include "game/online/IScore.h"

#include <string>

class NumberScore : public IScore {
public:
    NumberScore(double value, std::string pattern) : score(value), format(std::move(pattern)) {}

    double score;
    /// Display pattern (ScoreFormat::number); empty: the default decimal form.
    std::string format;

    ScoreType Type() const override { return ScoreType::Number; }
    std::string TextForDisplay() const override;
    std::string TextForSave() const override;
    double Value() const override { return score; }
};
