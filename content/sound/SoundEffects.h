// The game's effects and hit sounds, each under half a second, in the order of the effect
// player's tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content::sound {

struct EffectRecipe {
    std::string name;
    double seconds;
    /// Makes the samples: 16-bit interleaved stereo, `seconds` long.
    std::vector<int16_t> (*make)(double seconds);
};

/// The 17 effects, indexed like SEAudioManagerScript::SE_TYPE.
const std::vector<EffectRecipe>& effectRecipes();
/// The 4 hit sounds, indexed like SEAudioManagerScript::SE_DAMAGE_TYPE.
const std::vector<EffectRecipe>& damageRecipes();
/// Frames of an effect `seconds` long.
size_t effectFrames(double seconds);

} // namespace content::sound
