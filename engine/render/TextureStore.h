// Bitmaps that draw lists refer to by TextureId. The store owns the pixels; each render
// backend uploads a texture the first time it draws it and frees its copy when the store
// removes the bitmap, so several outputs (the window, an offscreen screenshot) share one id.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

#include <functional>

namespace eng {

class TextureStore {
public:
    /// Takes `bitmap` and returns its id (never 0).
    static TextureId add(Bitmap bitmap);
    /// The bitmap, or nullptr when the id is unknown or removed.
    static const Bitmap* get(TextureId id);
    /// Frees the bitmap; every backend is told to drop its copy.
    static void remove(TextureId id);
    static size_t count();

    /// Called with every removed id, until the returned handle is passed to removeListener.
    static int addRemoveListener(std::function<void(TextureId)> onRemove);
    static void removeListener(int handle);
};

} // namespace eng
