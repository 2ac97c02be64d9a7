/*
 * Evaluates gradients and curves over time: the constructors sort the keys once, evaluate finds
 * the segment with locate and blends its ends. Before the first key and after the last, the end
 * key's value holds.
 */
#include "engine/fx/ParticleCurves.h"

#include <algorithm>

namespace eng {
namespace {

// Stable, so keys sharing a t keep the order they were given in and can form a hard step.
template <class K> void sortKeys(std::vector<K>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.t < b.t; });
}

/// Index of the last key at or before t, with the blend weight towards the next key.
template <class K> std::pair<size_t, float> locate(const std::vector<K>& keys, float t) {
    // Needs at least one key, which both evaluate functions check first.
    if (t <= keys.front().t) return {0, 0.0f};
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const K& a = keys[i];
        const K& b = keys[i + 1];
        if (t < b.t) {
            // With keys at 0.2 and 0.6, t = 0.3 gives weight 0.25.
            float span = b.t - a.t;
            return {i, span > 0 ? (t - a.t) / span : 1.0f};
        }
    }
    return {keys.size() - 1, 0.0f};
}

} // namespace

ColorGradient::ColorGradient(std::initializer_list<Key> keys) : keys_(keys) {
    sortKeys(keys_);
}

Color ColorGradient::evaluate(float t) const {
    if (keys_.empty()) return {1, 1, 1, 1};
    auto [i, w] = locate(keys_, t);
    if (w <= 0 || i + 1 >= keys_.size()) return keys_[i].color;
    return keys_[i].color.mix(keys_[i + 1].color, w);
}

ValueCurve::ValueCurve(std::initializer_list<Key> keys) : keys_(keys) {
    sortKeys(keys_);
}

float ValueCurve::evaluate(float t) const {
    if (keys_.empty()) return 1.0f;
    auto [i, w] = locate(keys_, t);
    if (w <= 0 || i + 1 >= keys_.size()) return keys_[i].value;
    return keys_[i].value + (keys_[i + 1].value - keys_[i].value) * w;
}

} // namespace eng
