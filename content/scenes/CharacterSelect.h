// The home scene "CharacterSelect" and the web addresses it opens.
#pragma once

#include <string>

namespace content {

/// Settings: the characters' pages ("{name}" becomes the character's name in lower case), the
/// other game's store page and the privacy policy. An empty address makes its button do nothing.
inline constexpr const char* kCharacterSocialUrl = "links.characterSocial";
inline constexpr const char* kCharacterVideoUrl = "links.characterVideo";
inline constexpr const char* kOtherGameStoreUrl = "links.otherGameStore";
inline constexpr const char* kPrivacyPolicyUrl = "links.privacyPolicy";

/// Defines the home scene's settings (before a settings file is read).
void defineHomeSettings();

/// `pattern` with "{name}" replaced by `name` in lower case (an empty pattern stays empty).
std::string characterUrl(const std::string& pattern, const std::string& name);

} // namespace content
