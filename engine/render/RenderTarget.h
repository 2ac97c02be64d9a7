// Engine-internal: where draw lists go. Two kinds: an SDL renderer (a window with a GPU), and
// a software target that rasterises into memory (offscreen frames, screenshots, a window
// without a GPU). Only render code includes this; SDL's types are named, never defined here.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    /// Drawing size in pixels.
    virtual Vec2 size() const = 0;
    virtual void clear(Color c) = 0;
    /// Draws the list's batches in order, every position mapped through `toOutput`.
    virtual void submit(const DrawList& list, const Affine& toOutput) = 0;
    /// Backend calls since the last reset (merged batches), for statistics.
    int drawCalls() const { return drawCalls_; }
    void resetCounters() { drawCalls_ = 0; }

protected:
    int drawCalls_ = 0;
};

/// A GPU renderer: batches with the same texture and clip go out as one SDL_RenderGeometry.
class SdlRenderTarget : public RenderTarget {
public:
    /// Wraps `renderer`; with `owns` the renderer is destroyed with the target.
    SdlRenderTarget(SDL_Renderer* renderer, bool owns);
    ~SdlRenderTarget() override;
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    Vec2 size() const override;
    void clear(Color c) override;
    void submit(const DrawList& list, const Affine& toOutput) override;

private:
    SDL_Texture* texture(TextureId id);
    void flush(TextureId texture, const Rect& clip);

    SDL_Renderer* renderer_;
    bool owns_;
    int listener_ = 0;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

/// Pixels in memory, drawn by the SoftwareRasterizer.
class SoftwareRenderTarget : public RenderTarget {
public:
    SoftwareRenderTarget(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t* pixels() const { return pixels_.data(); }
    Vec2 size() const override { return {float(width_), float(height_)}; }
    void clear(Color c) override;
    void submit(const DrawList& list, const Affine& toOutput) override;
    /// The frame averaged down by `factor` in each direction (supersampling).
    Bitmap read(int factor = 1) const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

} // namespace eng
