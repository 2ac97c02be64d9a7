// A score on a ranking board, whatever its kind: how it reads on the board, how it is stored in
// a record, and the number the board orders by.
#pragma once

#include <cstdint>
#include <string>

enum class ScoreType : int32_t { Number = 0, Time = 1 };

class IScore {
public:
    virtual ~IScore() = default;
    virtual ScoreType Type() const = 0;
    /// The score as the board shows it.
    virtual std::string TextForDisplay() const = 0;
    /// The score as a record's text keeps it; BuildScore reads it back.
    virtual std::string TextForSave() const = 0;
    /// The number that orders the board.
    virtual double Value() const = 0;
};
