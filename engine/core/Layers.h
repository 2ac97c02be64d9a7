// Physics layers by name and the layer collision matrix. Content registers its layers once at
// start-up; layer 0 is "Default" and collides with everything unless told otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Layers {
public:
    static constexpr int kMaxLayers = 16;

    /// Registers `name` at `index` (0..15). Re-registering the same pair is harmless.
    static void define(int index, std::string_view name);
    /// Index of a layer, or -1 when unknown.
    static int layer(std::string_view name);
    static std::string name(int index);
    /// Bit mask of the named layers; unknown names are logged and skipped.
    static uint32_t mask(std::initializer_list<std::string_view> names);
    /// Whether objects on layers a and b may touch (symmetric).
    static void setCollision(int a, int b, bool collide);
    static bool collides(int a, int b);
    static uint16_t collisionMask(int layer);
    /// Restores the default: only "Default", everything colliding.
    static void reset();
};

} // namespace eng
