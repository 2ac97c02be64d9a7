/*
 * Writes a bitmap to a PNG file through SDL_image, logging the reason for each failure; the
 * browser build logs and returns false.
 */
#include "engine/render/Bitmap.h"

#include "engine/core/Log.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

namespace eng {

bool Bitmap::savePng(const std::string& path) const {
    if (empty()) {
        Log::error("screenshot: nothing to write to '" + path + "'");
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The page takes its screenshots through the browser; the web build links no PNG writer.
    Log::error("screenshot: PNG files are not written in the browser ('" + path + "')");
    return false;
#else
    // The surface borrows the pixels without copying, so `rgba` must outlive it. A row takes width
    // * 4 bytes: 10 pixels, 40 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    // Freed before the result is checked, so both outcomes release it.
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::error("screenshot: cannot write '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
#endif
}

} // namespace eng
