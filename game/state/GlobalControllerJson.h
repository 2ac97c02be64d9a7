// The whole game-state record as one JSON object, for state dumps and tests: each field under its
// own name, arrays as arrays, enumerations as their numbers, a party array that does not exist yet
// as null. The constants are left out: they never change.
#pragma once

#include <string>

class GlobalControllerJson {
public:
    GlobalControllerJson() = delete;

    /// The record as JSON text; `indent` < 0 gives one line.
    static std::string dump(int indent = -1);
};
