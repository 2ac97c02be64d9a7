// Engine-internal: one SDL renderer that draw lists are submitted to (the window's, or a
// software renderer on a surface for offscreen frames). Only render code includes this; it
// keeps SDL out of every other header by naming SDL's types without their definitions.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;

namespace eng {

class RenderTarget {
public:
    /// Wraps `renderer`; with `owns` the renderer is destroyed with the target.
    RenderTarget(SDL_Renderer* renderer, bool owns);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    /// Current drawing size in pixels (of the bound render texture, if any).
    Vec2 size() const;
    void clear(Color c);
    /// Draws the list's batches in order, every position mapped through `toOutput`.
    void submit(const DrawList& list, const Affine& toOutput);
    /// Draws calls since the last reset (benchmarks).
    int drawCalls() const { return drawCalls_; }
    void resetCounters() { drawCalls_ = 0; }

private:
    SDL_Texture* texture(TextureId id);
    void flush(TextureId texture, const Rect& clip);

    SDL_Renderer* renderer_;
    bool owns_;
    bool software_ = false;
    int listener_ = 0;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

/// A software renderer on a memory surface of `width` x `height` output pixels, drawn
/// `supersample` times larger and averaged down when read, so edges are smooth.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height, int supersample);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return target_ != nullptr; }
    RenderTarget& target() { return *target_; }
    int supersample() const { return supersample_; }
    /// The frame at output size.
    Bitmap read() const;

private:
    int width_, height_, supersample_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<RenderTarget> target_;
};

} // namespace eng
