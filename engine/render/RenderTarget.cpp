/*
 * Turns draw lists into pixels along two paths, one through an SDL renderer and one into a byte
 * buffer in memory. On the SDL path, submit gathers batches into member arrays and flush sends
 * them off when the texture or clip changes, uploading bitmaps from TextureStore on first use. The
 * software path hands each batch's triangles to a SoftwareRasterizer, and read copies or shrinks
 * the result. In both, a clip without area means unclipped, so a clip that collapses after mapping
 * has to drop its batch.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TextureStore.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// One buffer per thread, kept between submits so its capacity is reused; its contents are only
// good until the next use on that thread.
std::vector<RasterVertex>& scratch() {
    static thread_local std::vector<RasterVertex> v;
    return v;
}

Uint8 channel(float v) {
    // Rounds to nearest: 0.5 gives 127.5, which becomes 128.
    return Uint8(std::lround(clamp01(v) * 255.0f));
}

// Exact comparison is enough, since a tiny difference only costs an extra draw call.
bool sameClip(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer, bool owns)
    : renderer_(renderer), owns_(owns) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The callback captures this, so the target must unregister before it dies. It drops the GPU
    // copy when the store removes an id, so the cache holds no texture for a removed bitmap.
    listener_ = TextureStore::addRemoveListener([this](TextureId id) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    });
}

SdlRenderTarget::~SdlRenderTarget() {
    TextureStore::removeListener(listener_);
    // Textures go before the renderer, because SDL_DestroyRenderer frees the textures that belong
    // to it.
    for (auto& [id, t] : textures_)
        SDL_DestroyTexture(t);
    if (owns_ && renderer_) SDL_DestroyRenderer(renderer_);
}

Vec2 SdlRenderTarget::size() const {
    int w = 0, h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderTarget::clear(Color c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
    SDL_RenderClear(renderer_);
}

// Returns the cached GPU copy or uploads one. Null means id 0, a missing or empty bitmap, or a
// failed creation; failures are not cached, so the next flush with that id tries again.
SDL_Texture* SdlRenderTarget::texture(TextureId id) {
    if (id == 0) return nullptr;
    auto it = textures_.find(id);
    if (it != textures_.end()) return it->second;
    const Bitmap* bmp = TextureStore::get(id);
    if (!bmp || bmp->empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       bmp->width, bmp->height);
    if (!t) {
        Log::error(std::string("render: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, bmp->rgba.data(), bmp->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_[id] = t;
    return t;
}

void SdlRenderTarget::flush(TextureId tex, const Rect& clip) {
    if (indices_.empty()) return;
    if (clip.w > 0 && clip.h > 0) {
        // Rounds outwards to whole pixels so partly covered ones stay in: x 10.4 with width 5.2
        // spans 10 to 16, giving a width of 6.
        SDL_Rect r{int(std::floor(clip.x)), int(std::floor(clip.y)), 0, 0};
        r.w = int(std::ceil(clip.x + clip.w)) - r.x;
        r.h = int(std::ceil(clip.y + clip.h)) - r.y;
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_Texture* t = texture(tex);
    // A run that could not be uploaded is skipped rather than drawn as a white box.
    if (tex == 0 || t) {
        SDL_RenderGeometry(renderer_, t, verts_.data(), int(verts_.size()), indices_.data(),
                           int(indices_.size()));
        ++drawCalls_;
    }
    verts_.clear();
    indices_.clear();
}

void SdlRenderTarget::submit(const DrawList& list, const Affine& toOutput) {
    const auto& src = list.vertices();
    const auto& idx = list.indices();
    // Consecutive batches with the same texture and clip go out as one call: a frame of a few
    // hundred pictures is then a handful of calls. Each call carries only its own vertices.
    TextureId curTex = 0;
    Rect curClip{};
    bool started = false;
    verts_.clear();
    indices_.clear();
    for (const DrawBatch& b : list.batches()) {
        Rect clip{};
        if (b.clip.w > 0 && b.clip.h > 0) {
            // Maps two opposite corners and sorts them again with min and fabs, so a mirroring
            // transform still gives a positive size.
            Vec2 a = toOutput.apply({b.clip.x, b.clip.y});
            Vec2 c = toOutput.apply({b.clip.x + b.clip.w, b.clip.y + b.clip.h});
            clip = {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x),
                    std::fabs(c.y - a.y)};
            // Must skip here: passed on with no area, this clip would read as unclipped and the
            // batch would show everywhere.
            if (clip.w <= 0 || clip.h <= 0) continue;
        }
        // The pending run goes out with its own texture and clip before those are replaced below.
        if (started && (b.texture != curTex || !sameClip(clip, curClip))) flush(curTex, curClip);
        started = true;
        curTex = b.texture;
        curClip = clip;
        // Batch indices count from the batch's first vertex, so they shift by what is already
        // queued: after 4 vertices, index 2 becomes 6.
        int base = int(verts_.size());
        for (uint32_t k = 0; k < b.vertexCount; ++k) {
            const Vertex& v = src[b.firstVertex + k];
            Vec2 p = toOutput.apply(v.pos);
            SDL_Vertex sv;
            sv.position = {p.x, p.y};
            sv.color = {channel(v.color.r), channel(v.color.g), channel(v.color.b),
                        channel(v.color.a)};
            sv.tex_coord = {v.uv.x, v.uv.y};
            verts_.push_back(sv);
        }
        for (uint32_t k = 0; k < b.indexCount; ++k)
            indices_.push_back(base + int(idx[b.firstIndex + k]));
    }
    // The loop flushes only on a change, so the last run is still pending here.
    if (started) flush(curTex, curClip);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// ---------------------------------------------------------------------------------------------

SoftwareRenderTarget::SoftwareRenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

void SoftwareRenderTarget::clear(Color c) {
    SoftwareRasterizer(pixels_.data(), width_, height_, width_ * 4).clear(c);
}

void SoftwareRenderTarget::submit(const DrawList& list, const Affine& toOutput) {
    SoftwareRasterizer raster(pixels_.data(), width_, height_, width_ * 4);
    const auto& src = list.vertices();
    const auto& idx = list.indices();
    std::vector<RasterVertex>& out = scratch();
    for (const DrawBatch& b : list.batches()) {
        const Bitmap* tex = nullptr;
        if (b.texture) {
            tex = TextureStore::get(b.texture);
            if (!tex) continue; // freed since it was listed: skip rather than draw a white box
        }
        Rect clip{};
        if (b.clip.w > 0 && b.clip.h > 0) {
            Vec2 a = toOutput.apply({b.clip.x, b.clip.y});
            Vec2 c = toOutput.apply({b.clip.x + b.clip.w, b.clip.y + b.clip.h});
            clip = {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x),
                    std::fabs(c.y - a.y)};
            if (clip.w <= 0 || clip.h <= 0) continue;
        }
        // Set for each batch because the rasterizer keeps its clip; an empty rectangle resets it
        // to the whole buffer.
        raster.setClip(clip);
        out.resize(b.vertexCount);
        for (uint32_t k = 0; k < b.vertexCount; ++k) {
            const Vertex& v = src[b.firstVertex + k];
            Vec2 p = toOutput.apply(v.pos);
            out[k] = {p.x, p.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y};
        }
        // A trailing incomplete triangle is ignored: 7 indices draw two triangles.
        for (uint32_t k = 0; k + 2 < b.indexCount; k += 3) {
            uint32_t i0 = idx[b.firstIndex + k], i1 = idx[b.firstIndex + k + 1],
                     i2 = idx[b.firstIndex + k + 2];
            // Indices are relative to the batch, so they are checked against its vertex count
            // before reading the scratch buffer.
            if (i0 >= b.vertexCount || i1 >= b.vertexCount || i2 >= b.vertexCount) continue;
            raster.triangle(out[i0], out[i1], out[i2], tex);
        }
        // Counts each batch drawn, with no merging as on the SDL path.
        ++drawCalls_;
    }
}

Bitmap SoftwareRenderTarget::read(int factor) const {
    factor = std::clamp(factor, 1, 4);
    // Integer division drops leftover pixels: a width of 101 at factor 2 gives 50 columns and
    // ignores the last one.
    int w = width_ / factor, h = height_ / factor;
    Bitmap out(w, h);
    if (factor == 1) {
        out.rgba = pixels_;
        out.rgba.resize(size_t(w) * size_t(h) * 4);
        return out;
    }
    const int n = factor * factor;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const uint8_t* row =
                    &pixels_[(size_t(y * factor + dy) * size_t(width_) + size_t(x * factor)) * 4];
                // Walks the block's row byte by byte; the low two bits of dx pick the channel, as
                // pixels are four interleaved bytes.
                for (int dx = 0; dx < factor * 4; ++dx)
                    sum[dx & 3] += row[dx];
            }
            uint8_t* o = &out.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 3, not 2.
            for (int c = 0; c < 4; ++c)
                o[c] = uint8_t((sum[c] + n / 2) / n);
        }
    return out;
}

} // namespace eng
