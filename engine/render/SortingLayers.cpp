/*
 * Keeps one process-wide list of layer names, where a name's index is its draw position. Each
 * define raises the version, which tells renderers that their cached position is stale. "Default"
 * is present from the start and after every define, and order relies on that for its fallback.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace eng {

namespace {
struct LayerTable {
    std::vector<std::string> names{"Default"};
    std::set<std::string, std::less<>> warned;
    uint32_t version = 1;
};
LayerTable& table() {
    // Never destroyed: other statics' destructors may still reach it at exit.
    static LayerTable* s = new LayerTable();
    return *s;
}
} // namespace

void SortingLayers::define(const std::vector<std::string>& namesInDrawOrder) {
    auto& t = table();
    t.names.clear();
    for (auto& n : namesInDrawOrder) {
        if (std::find(t.names.begin(), t.names.end(), n) != t.names.end()) {
            Log::error("SortingLayers: layer '" + n + "' is listed twice");
            continue;
        }
        t.names.push_back(n);
    }
    if (std::find(t.names.begin(), t.names.end(), "Default") == t.names.end())
        t.names.insert(t.names.begin(), "Default");
    // Names reported as unknown before may be reported again against the new list.
    t.warned.clear();
    ++t.version;
}

int SortingLayers::order(std::string_view name) {
    auto& t = table();
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return int(i);
    // insert reports true only for a new name, so a warning is not repeated on each lookup.
    if (t.warned.insert(std::string(name)).second)
        Log::warning("SortingLayers: no layer named '" + std::string(name) +
                     "'; drawing it as \"Default\"");
    // Recurses only once, because "Default" is always found.
    return order("Default");
}

bool SortingLayers::exists(std::string_view name) {
    auto& n = table().names;
    return std::find(n.begin(), n.end(), name) != n.end();
}

const std::vector<std::string>& SortingLayers::names() {
    return table().names;
}

uint32_t SortingLayers::version() {
    return table().version;
}

void SortingLayers::reset() {
    define({});
}

} // namespace eng
