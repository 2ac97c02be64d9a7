// The shared humanoid rig: one set of bones and slots for every character, dressed with a
// look's parts, and the animations every character shares plus the "Attack" of its style.
#pragma once

#include "content/art/characters/CharacterLook.h"
#include "content/art/characters/FigureParts.h"
#include "engine/anim/SkeletonData.h"

#include <memory>

namespace content::art {

/// Builds the skeleton of a look: bones, slots with the parts as attachments, events and all
/// animations.
std::shared_ptr<eng::SkeletonData> buildCharacterSkeleton(const CharacterLook& look,
                                                          const FigureParts& parts);

/// Adds "Run", "JumpUp1", "JumpUp2", "JumpDown" and "Idle" (CharacterAnimations.cpp).
void addMovementAnimations(eng::SkeletonData& data, const CharacterLook& look);
/// Adds the look's "Attack" and the events it fires (AttackAnimations.cpp).
void addAttackAnimation(eng::SkeletonData& data, const CharacterLook& look);

} // namespace content::art
