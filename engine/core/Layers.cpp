/*
 * Keeps one process-wide table of layer names and a collision matrix with one 16-bit row per
 * layer, where bit b of row a says whether a and b collide. Names resolve to indices, which select
 * rows and bits. Nothing here locks, so callers must not change the table while another thread
 * uses it.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

#include <array>

namespace eng {
namespace {
struct LayerTable {
    std::array<std::string, Layers::kMaxLayers> names;
    std::array<uint16_t, Layers::kMaxLayers> matrix;
    LayerTable() { reset(); }
    void reset() {
        names.fill("");
        names[0] = "Default";
        matrix.fill(0xFFFF);
    }
};
// Built on first use, so it is ready even for calls made during static initialisation.
LayerTable& table() {
    static LayerTable t;
    return t;
}
} // namespace

void Layers::define(int index, std::string_view name) {
    if (index < 0 || index >= kMaxLayers) {
        Log::error("Layers::define: index " + std::to_string(index) + " out of range");
        return;
    }
    table().names[size_t(index)] = std::string(name);
}

// Unused slots hold empty names and are skipped, so an empty query gives -1. With duplicate names
// the lowest index wins.
int Layers::layer(std::string_view name) {
    auto& t = table();
    for (int i = 0; i < kMaxLayers; ++i)
        if (!t.names[size_t(i)].empty() && t.names[size_t(i)] == name) return i;
    return -1;
}

std::string Layers::name(int index) {
    if (index < 0 || index >= kMaxLayers) return "";
    return table().names[size_t(index)];
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = layer(n);
        if (l < 0)
            Log::error("Layers::mask: unknown layer '" + std::string(n) + "'");
        else
            m |= 1u << l;
    }
    return m;
}

void Layers::setCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
    auto& m = table().matrix;
    // Both rows change together to keep the matrix symmetric: separating 2 and 5 clears 0x20 in
    // row 2 and 0x04 in row 5.
    if (collide) {
        m[size_t(a)] |= uint16_t(1u << b);
        m[size_t(b)] |= uint16_t(1u << a);
    } else {
        m[size_t(a)] &= uint16_t(~(1u << b));
        m[size_t(b)] &= uint16_t(~(1u << a));
    }
}

bool Layers::collides(int a, int b) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    return (table().matrix[size_t(a)] >> b) & 1u;
}

uint16_t Layers::collisionMask(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return 0;
    return table().matrix[size_t(layer)];
}

void Layers::reset() {
    table().reset();
}

} // namespace eng
