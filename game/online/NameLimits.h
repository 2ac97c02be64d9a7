// The one limit on the names a player types: the board's name and the account's user name. The
// service keeps the same limit (32 characters, counted as code points); the fields show it.
#pragma once

inline constexpr int kPlayerNameMaxLength = 32;
