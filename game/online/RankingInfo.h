// One ranking board's settings: its caption, the backend class that keeps its records, the kind
// of score and which end of the order is best.
#pragma once

#include "game/online/IScore.h"

#include <cstdint>
#include <memory>
#include <string>

enum class ScoreOrder : int32_t {
    /// Smaller is better.
    OrderByAscending = 0,
    /// Larger is better.
    OrderByDescending = 1,
};

class RankingInfo {
public:
    /// Shown in the board's caption.
    std::string BoardName = "ハイスコアランキング";
    /// Backend class (table) of the board's records; part of the preferences keys.
    std::string ClassName = "HiScore";
    ScoreType Type = ScoreType::Number;
    ScoreOrder Order = ScoreOrder::OrderByAscending;
    /// Display pattern of the scores (ScoreFormat); empty: the default form.
    std::string CustomFormat;

    /// A stored score text read back as this board's kind of score; none, with a warning,
    /// when the text does not parse.
    std::shared_ptr<IScore> BuildScore(const std::string& scoreText) const;
};
