// The roster's words: each character's one-line self-introduction (both language rows), the
// credits, and the house ads' promotions of the characters.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace content::home {

/// The self-introduction of playable character `charanum` (0..17) in the row of `lang` (LANG).
/// Out of range: empty.
const std::string& characterDescription(int lang, int charanum);

/// One entry of the credits: a heading and its lines.
struct CreditSection {
    std::string heading;
    std::vector<std::string> lines;
};
/// The people and libraries that made the game.
const std::vector<CreditSection>& credits();

/// Characters the house ads promote, in turn.
inline constexpr std::array<int, 6> kPromotedCharacters = {1, 2, 13, 16, 5, 17};
/// The promotion of `charanum` in the row of `lang` (LANG).
std::string promotionHeadline(int lang, int charanum);
std::string promotionBody(int lang, int charanum);

} // namespace content::home
