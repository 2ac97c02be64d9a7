// The ranking board's list rows, as templates: a record row (rank, face, name, score, combo,
// knock-outs) and the three placeholder rows (loading, no records, service unavailable).
#pragma once

namespace content::ui {

inline constexpr const char* kRankingRow = "RankingNode";
inline constexpr const char* kReadingRow = "RankingReadingNode";
inline constexpr const char* kNotFoundRow = "RankingNotFoundNode";
inline constexpr const char* kUnavailableRow = "RankingUnavailableNode";

/// Height of every row, canvas pixels; the lists' header columns line up with these widths.
inline constexpr float kRowHeight = 66;
// The combo and knock-out columns are as wide as their headers need, so the headers never
// shrink to an unreadable size.
inline constexpr float kColumnRank = 78, kColumnFace = 62, kColumnName = 168, kColumnScore = 110,
                       kColumnCombo = 76, kColumnKnockout = 76;

} // namespace content::ui
