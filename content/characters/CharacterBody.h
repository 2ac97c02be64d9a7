// What every playable character's template holds besides its behaviour class: the body (tag
// and layer "Player", a dynamic body and its box, feet at the object's origin), the figure, the
// close-range attack area "AttackCollider", the stomp area "TramplingCollider", the running dust
// "RunEffect" and the name plate. Shared by the eighteen "Character_<Name>" templates and by
// tests that dress a character in a test figure.
#pragma once

#include <memory>
#include <string>

namespace eng {
class GameObject;
class SkeletonData;
} // namespace eng

class PlayerControllerParent;

namespace content::characters {

/// Builds the body of character `charanum` on `root` with `figure` as its skeleton (art facing
/// left at positive scale) and `name` on its name plate. The behaviour is added by the caller,
/// after.
void buildCharacterBody(eng::GameObject& root, int charanum,
                        std::shared_ptr<const eng::SkeletonData> figure, const std::string& name);

/// The template data of a character behaviour: the ground filter and the jump effects.
void setUpCharacterBehaviour(PlayerControllerParent& behaviour);

} // namespace content::characters
