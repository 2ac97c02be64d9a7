/*
 * Collects named functions during start-up, then runs them once, sorted by order and then by name,
 * recording each name just before its function runs.
 */
#include "content/Module.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace content {
namespace {
struct Entry {
    const char* name;
    int order;
    ModuleFn fn;
};
// Function-local statics: safe to use from other files' static initialisers.
std::vector<Entry>& modules() {
    static std::vector<Entry> m;
    return m;
}
std::vector<const char*>& names() {
    static std::vector<const char*> n;
    return n;
}
bool& done() {
    static bool d = false;
    return d;
}
} // namespace

// Keeps the pointer, not the text, so `name` must stay valid. An entry added once
// registerAllModules has copied the list never runs.
bool addModule(const char* name, int order, ModuleFn fn) {
    modules().push_back({name, order, fn});
    return true;
}

void registerAllModules() {
    if (done()) return;
    // Set before the loop, so a module function that calls back in here returns at once.
    done() = true;
    auto list = modules();
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : std::strcmp(a.name, b.name) < 0;
    });
    for (auto& e : list) {
        names().push_back(e.name);
        e.fn();
    }
}

const char* const* moduleNames(int* count) {
    if (count) *count = int(names().size());
    return names().data();
}

} // namespace content
