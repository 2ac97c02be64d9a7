// The ranking board's list rows, as templates: a record row (rank, face, name, score, combo,
// knock-outs) and the three placeholder rows (loading, no records, service unavailable).
#pragma once

namespace content::ui {

inline constexpr const char* kRankingRow = "RankingNode";
inline constexpr const char* kReadingRow = "RankingReadingNode";
inline constexpr const char* kNotFoundRow = "RankingNotFoundNode";
inline constexpr const char* kUnavailableRow = "RankingUnavailableNode";

/// Height of every row, canvas pixels; the lists' header columns line up with these widths.
/// Sized for the largest values the record's fields take: a score of 8 digits, combo and
/// knock-outs of 5 (shrunk to fit), a name of 32 characters (shrunk, then cut with "…"); a gap
/// keeps neighbouring columns apart whatever they hold.
inline constexpr float kRowHeight = 66;
inline constexpr float kColumnGap = 8;
// The combo column is wider than its five digits need: its header ("Combo") is the longest word.
inline constexpr float kColumnRank = 66, kColumnFace = 58, kColumnName = 150, kColumnScore = 116,
                       kColumnCombo = 78, kColumnKnockout = 64;
/// Where a column starts in a row (0 rank, 1 face, 2 name, 3 score, 4 combo, 5 knock-outs).
constexpr float columnX(int column) {
    const float widths[] = {kColumnRank, kColumnFace, kColumnName, kColumnScore, kColumnCombo};
    float x = 6;
    for (int i = 0; i < column; ++i)
        x += widths[i] + (i >= 1 ? kColumnGap : 0);
    return x;
}

} // namespace content::ui
