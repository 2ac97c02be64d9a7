// Values over a particle's life (0 at birth, 1 at death): a colour gradient and a scalar curve,
// both piecewise linear between keys.
#pragma once

#include "engine/core/Math.h"

#include <initializer_list>
#include <vector>

namespace eng {

class ColorGradient {
public:
    struct Key {
        float t;
        Color color;
    };
    ColorGradient() = default;
    /// Keys at t in 0..1, in any order.
    ColorGradient(std::initializer_list<Key> keys);
    /// A single colour at every age.
    static ColorGradient constant(const Color& c) { return ColorGradient({{0, c}}); }
    /// From `a` at birth to `b` at death.
    static ColorGradient between(const Color& a, const Color& b) {
        return ColorGradient({{0, a}, {1, b}});
    }

    Color evaluate(float t) const;
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Key> keys_;
};

class ValueCurve {
public:
    struct Key {
        float t;
        float value;
    };
    ValueCurve() = default;
    ValueCurve(std::initializer_list<Key> keys);
    static ValueCurve constant(float v) { return ValueCurve({{0, v}}); }
    static ValueCurve between(float a, float b) { return ValueCurve({{0, a}, {1, b}}); }

    /// The value at t; 1 for an empty curve.
    float evaluate(float t) const;

private:
    std::vector<Key> keys_;
};

} // namespace eng
