// How anything draws on a UI canvas. A component that implements UiDrawable is drawn when its
// object is active inside a Canvas, in hierarchy order (a child over its parent, a later sibling
// over an earlier one). The painter it receives knows the element's rectangle, where that lies
// on the canvas, the inherited opacity and the clip of enclosing masks; everything drawn
// through it is placed, faded and clipped accordingly.
//
// Units: the element's own space is reference-canvas pixels with y pointing down, the origin at
// the element's pivot; rect() is the element's rectangle in that space. Vector art has y up:
// artToRect() gives the mapping that puts a picture into a rectangle the right way up.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>

namespace eng {

struct VectorMesh;
class Sprite;
struct TextBlock;

class UiPainter {
public:
    UiPainter(DrawList& list, const Affine& toCanvas, Rect rect, Color tint, Rect clip, int layer);

    /// The element's rectangle in its own space.
    Rect rect() const { return rect_; }
    /// Maps the element's own space to canvas pixels.
    const Affine& matrix() const { return toCanvas_; }
    /// Opacity inherited from canvas groups and tweens (0..1); already applied by every call
    /// below.
    float alpha() const { return tint_.a; }
    /// Colour every call below multiplies in: the opacity, and a button's pressed or disabled
    /// shade when this element is a button's look.
    Color tint() const { return tint_; }
    /// Output pixels per unit of the element's own space (rasterise text and detail with it).
    float pixelScale() const { return pixelScale_; }
    /// Clip rectangle in canvas pixels (w = 0: none).
    Rect clip() const { return clip_; }

    /// Triangles in the element's own space.
    void triangles(const Vertex* verts, uint32_t nverts, const uint32_t* indices, uint32_t nindices,
                   TextureId texture = 0);
    /// A mesh whose positions `toLocal` maps into the element's own space, colours x `tint`.
    void mesh(const Vec2* positions, const Color* colors, uint32_t nverts, const uint32_t* indices,
              uint32_t nindices, const Affine& toLocal, Color tint);
    void mesh(const VectorMesh& mesh, const Affine& toLocal, Color tint);
    /// A picture fitted into `r` (own space), optionally keeping its proportions.
    void sprite(const Sprite& sprite, Rect r, Color tint, bool preserveAspect = true);
    /// Laid-out text with its top-left corner at `topLeft` (own space), faded by `tint`'s alpha.
    void text(const TextBlock& block, Vec2 topLeft, Color tint);

    /// The mapping that puts art-space `art` (y up) into `r` (y down), centred; with
    /// `preserveAspect` the whole picture fits and keeps its proportions, else it fills `r`.
    static Affine artToRect(const Bounds& art, Rect r, bool preserveAspect);

private:
    DrawList& list_;
    Affine toCanvas_;
    Rect rect_;
    Color tint_;
    Rect clip_;
    SortKey key_;
    float pixelScale_;
};

class UiDrawable {
public:
    virtual ~UiDrawable() = default;
    /// Adds this element's look through `painter`. Called during rendering only: no object
    /// changes, no lookups by name.
    virtual void drawUi(UiPainter& painter) = 0;
};

} // namespace eng
