#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/TextureStore.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

Uint8 channel(float v) {
    return Uint8(std::lround(clamp01(v) * 255.0f));
}

bool sameClip(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool samePos(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y;
}
bool sameColor(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

// SDL's software renderer turns two consecutive triangles that share two corners into one
// filled rectangle when it believes they are its two halves. Its test picks the corners from
// the second triangle alone and never checks that the two triangles' third corners differ, so
// two neighbouring triangles of a strip or a fan along an upright edge pass it: the rectangle
// is drawn over one of them and the other is lost (SDL 2.26). This repeats the test and says
// when SDL would take that shortcut wrongly.
bool misreadAsRectangle(const SDL_Vertex* v, const int prev[3], const int cur[3]) {
    int shared = 0;
    for (int j = 0; j < 3; ++j)
        if (prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2]) ++shared;
    if (shared != 2) return false;
    auto x = [&](int k) { return v[k].position.x; };
    auto y = [&](int k) { return v[k].position.y; };
    int k0 = cur[0], k1 = cur[1], k2 = cur[2];
    int a, b;
    if (x(k0) <= x(k1) && y(k0) <= y(k1))
        a = (x(k0) <= x(k2) && y(k0) <= y(k2)) ? k0 : k2;
    else
        a = (x(k1) <= x(k2) && y(k1) <= y(k2)) ? k1 : k2;
    if (x(k0) >= x(k1) && y(k0) >= y(k1))
        b = (x(k0) >= x(k2) && y(k0) >= y(k2)) ? k0 : k2;
    else
        b = (x(k1) >= x(k2) && y(k1) >= y(k2)) ? k1 : k2;
    int c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
    int c2 = (prev[0] != a && prev[0] != b)   ? prev[0]
             : (prev[1] != a && prev[1] != b) ? prev[1]
                                              : prev[2];
    auto corner = [&](int k) {
        return (x(a) == x(k) && y(b) == y(k)) || (y(a) == y(k) && x(b) == x(k));
    };
    if (!corner(c) || !corner(c2)) return false;
    if (!sameColor(v[a], v[b]) || !sameColor(v[a], v[c]) || !sameColor(v[a], v[c2])) return false;
    auto inPrev = [&](int k) { return prev[0] == k || prev[1] == k || prev[2] == k; };
    bool halves = a != b && inPrev(a) && inPrev(b) && !samePos(v[c], v[c2]);
    return !halves;
}

} // namespace

RenderTarget::RenderTarget(SDL_Renderer* renderer, bool owns) : renderer_(renderer), owns_(owns) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    listener_ = TextureStore::addRemoveListener([this](TextureId id) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    });
}

RenderTarget::~RenderTarget() {
    TextureStore::removeListener(listener_);
    for (auto& [id, t] : textures_)
        SDL_DestroyTexture(t);
    if (owns_ && renderer_) SDL_DestroyRenderer(renderer_);
}

Vec2 RenderTarget::size() const {
    int w = 0, h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void RenderTarget::clear(Color c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
    SDL_RenderClear(renderer_);
}

SDL_Texture* RenderTarget::texture(TextureId id) {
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

void RenderTarget::flush(TextureId tex, const Rect& clip) {
    if (indices_.empty()) return;
    if (clip.w > 0 && clip.h > 0) {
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

void RenderTarget::submit(const DrawList& list, const Affine& toOutput) {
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
            Vec2 a = toOutput.apply({b.clip.x, b.clip.y});
            Vec2 c = toOutput.apply({b.clip.x + b.clip.w, b.clip.y + b.clip.h});
            clip = {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x),
                    std::fabs(c.y - a.y)};
            if (clip.w <= 0 || clip.h <= 0) continue;
        }
        if (started && (b.texture != curTex || !sameClip(clip, curClip))) flush(curTex, curClip);
        started = true;
        curTex = b.texture;
        curClip = clip;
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
        for (uint32_t k = 0; k + 2 < b.indexCount; k += 3) {
            int tri[3] = {base + int(idx[b.firstIndex + k]), base + int(idx[b.firstIndex + k + 1]),
                          base + int(idx[b.firstIndex + k + 2])};
            size_t n = indices_.size();
            if (software_ && n >= 3 && misreadAsRectangle(verts_.data(), &indices_[n - 3], tri)) {
                // A zero-area triangle between them breaks the pair; it draws nothing.
                indices_.insert(indices_.end(), {tri[0], tri[0], tri[0]});
            }
            indices_.insert(indices_.end(), {tri[0], tri[1], tri[2]});
        }
    }
    if (started) flush(curTex, curClip);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// ---------------------------------------------------------------------------------------------

OffscreenTarget::OffscreenTarget(int width, int height, int supersample)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      supersample_(std::clamp(supersample, 1, 4)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_ * supersample_, height_ * supersample_, 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::error(std::string("render: cannot make an offscreen surface: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) {
        Log::error(std::string("render: cannot make a software renderer: ") + SDL_GetError());
        return;
    }
    target_ = std::make_unique<RenderTarget>(r, true);
}

OffscreenTarget::~OffscreenTarget() {
    target_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

Bitmap OffscreenTarget::read() const {
    Bitmap out(width_, height_);
    if (!surface_) return out;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const auto* base = static_cast<const uint8_t*>(surface_->pixels);
    const int ss = supersample_;
    const int n = ss * ss;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < ss; ++dy) {
                const uint8_t* row = base + size_t(y * ss + dy) * size_t(surface_->pitch);
                for (int dx = 0; dx < ss; ++dx) {
                    const uint8_t* p = row + size_t(x * ss + dx) * 4;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            }
            uint8_t* o = &out.rgba[(size_t(y) * size_t(width_) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c)
                o[c] = uint8_t((sum[c] + n / 2) / n);
        }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return out;
}

} // namespace eng
