// Sorting layers of world renderers, by name, in draw order. Content defines them once at
// start-up (for example "Background", "Floor", "Default", "Enemy", "Player", "Effect");
// renderers name their layer and an order within it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
public:
    /// Replaces the layers; they draw in this order. "Default" always exists: when the list
    /// lacks it, it is put first. Duplicate names are logged and dropped.
    static void define(const std::vector<std::string>& namesInDrawOrder);
    /// Draw position of a layer. An unknown name is logged (once per name) and sorts as
    /// "Default".
    static int order(std::string_view name);
    static bool exists(std::string_view name);
    static const std::vector<std::string>& names();
    /// Changes whenever the layers are redefined (renderers cache their resolved order).
    static uint32_t version();
    /// Back to "Default" alone (tests).
    static void reset();
};

} // namespace eng
