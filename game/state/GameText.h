// The words the player reads on the game's screens, in both languages. Screens are written with
// their Japanese texts; each Japanese text is also the key of its row in the table below, whose
// English column is what an English player reads instead. Tables that already have a row per
// LANG (quest texts, the roster's names and self-introductions, the map names) keep theirs.
//
// Scenes are built in Japanese and then passed through localizeScene(), which gives every label,
// placeholder and world text it knows a LocalizedText: the text follows langsetting from then
// on, also when the player switches languages with the screen open.
#pragma once

#include "game/state/GlobalController.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Scene;
} // namespace eng

namespace gametext {

struct Entry {
    const char* japanese;
    const char* english;
};

/// Every text of the table, in table order.
std::span<const Entry> entries();

/// True when the table holds `japanese`.
bool known(const std::string& japanese);
/// `japanese` as the player reads it in `lang`: itself in Japanese, its English row in English.
/// A text the table does not hold comes back unchanged.
std::string tr(const std::string& japanese, GlobalController::LANG lang);
/// The same in the player's language (GlobalController::langsetting).
std::string tr(const std::string& japanese);
/// `pattern` with each "{0}" replaced by `arg`.
std::string fill(std::string pattern, const std::string& arg);

/// The language a first start picks from the system's preferred languages (language codes such
/// as "ja", "en-GB", most preferred first): the first one the game has, else English.
GlobalController::LANG fromPreferredLanguages(const std::vector<std::string>& languages);
/// The other language, named in itself ("English", "日本語"): the caption of the switches.
std::string otherLanguageName();
/// Switches to the other language and saves it.
void switchLanguage();

/// Gives every label, input-field placeholder and world text under `root` (or in `scene`) whose
/// text the table knows a LocalizedText, which shows it in the player's language at once and
/// whenever the language changes.
void localizeTree(eng::GameObject& root);
void localizeScene(eng::Scene& scene);

} // namespace gametext
