// A score that is a length of time (a clear time), kept as a count of 100-nanosecond ticks.
#pragma once

#include "game/online/IScore.h"

#include <chrono>
#include <cstdint>
#include <string>

class TimeScore : public IScore {
public:
    /// A time span in ticks of 100 ns.
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    TimeScore(TimeSpan span, std::string pattern) : time(span), format(std::move(pattern)) {}

    TimeSpan time;
    /// Display pattern (ScoreFormat::dateTime), applied to the zero date plus `time`; empty: the
    /// default date-time form.
    std::string format;

    ScoreType Type() const override { return ScoreType::Time; }
    std::string TextForDisplay() const override;
    /// The tick count in decimal.
    std::string TextForSave() const override { return std::to_string(time.count()); }
    double Value() const override { return double(time.count()); }
};
