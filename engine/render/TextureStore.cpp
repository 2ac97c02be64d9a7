/*
 * Keeps bitmaps in one process-wide store, created on first use and shared by all the static
 * methods. Ids count up from 1, and listeners, held under handles of their own, hear of each
 * removal. The store takes no lock, so calls must not overlap across threads.
 */
#include "engine/render/TextureStore.h"

#include <map>
#include <unordered_map>

namespace eng {

namespace {
struct Store {
    std::unordered_map<TextureId, Bitmap> bitmaps;
    TextureId next = 1;
    std::map<int, std::function<void(TextureId)>> listeners;
    int nextListener = 1;
};
Store& store() {
    // Never destroyed: other statics' destructors may still reach it at exit.
    static Store* s = new Store();
    return *s;
}
} // namespace

TextureId TextureStore::add(Bitmap bitmap) {
    auto& s = store();
    TextureId id = s.next++;
    if (s.next == 0) s.next = 1; // after four billion runs, wrap without ever handing out 0
    s.bitmaps[id] = std::move(bitmap);
    return id;
}

const Bitmap* TextureStore::get(TextureId id) {
    auto& s = store();
    auto it = s.bitmaps.find(id);
    return it == s.bitmaps.end() ? nullptr : &it->second;
}

// Erases the bitmap before the listeners run, so get(id) already returns nullptr inside them. An
// unknown or already removed id notifies nobody.
void TextureStore::remove(TextureId id) {
    auto& s = store();
    if (!s.bitmaps.erase(id)) return;
    for (auto& [h, fn] : s.listeners)
        fn(id);
}

size_t TextureStore::count() {
    return store().bitmaps.size();
}

int TextureStore::addRemoveListener(std::function<void(TextureId)> onRemove) {
    auto& s = store();
    int h = s.nextListener++;
    s.listeners[h] = std::move(onRemove);
    return h;
}

void TextureStore::removeListener(int handle) {
    store().listeners.erase(handle);
}

} // namespace eng
