// The eighteen playable characters' templates, "Character_" + the roster name: the body of
// CharacterBody.h dressed in the character's figure, with its behaviour class and that class's
// template data (attack objects, effects).
#pragma once

#include <memory>

namespace eng {
class GameObject;
class SkeletonData;
struct Template;
} // namespace eng

namespace content::characters {

constexpr int kCharacterCount = 18;

/// The roster name of character `charanum` (0..17), as on its name plate; "" outside.
const char* characterName(int charanum);

/// Builds character `charanum` on `root` with `figure` as its skeleton (templates pass the
/// character's own figure; tests may pass another).
void buildCharacter(eng::GameObject& root, int charanum,
                    std::shared_ptr<const eng::SkeletonData> figure);

/// The template "Character_<Name>" of character `charanum`, or nullptr outside 0..17.
const eng::Template* characterTemplate(int charanum);

} // namespace content::characters
