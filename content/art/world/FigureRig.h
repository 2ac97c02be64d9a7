// Builds a figure's skeleton and still picture (the enemies, the friend crystal) from parts drawn
// where they sit in the figure.
// Bones are pivots in figure units (feet on y = 0, facing +x); a part is a picture in the same
// figure units that moves with one bone. The rig turns each part into an attachment placed in
// its bone's space, and lays all parts over each other for the still picture, so the two always
// agree.
//
//   FigureRig rig("Slime", 1.7f);
//   rig.bone("body", "", {0, 0});
//   rig.part("body", "jelly", jellyArt);
//   eng::Animation& walk = rig.walk(0.7f);
//   walk.scale("body").key(0, {1, 1}).key(0.35f, {1.1f, 0.9f}).key(0.7f, {1, 1});
//   EnemyArt art = rig.finish({0.9f, 0.8f}, 0);
#pragma once

#include "content/art/ArtKit.h"
#include "content/art/world/WorldArt.h"

#include <string>
#include <vector>

namespace content::art::world {

class FigureRig {
public:
    /// `scale` is the object scale the kind is drawn for; outlines are sized so they show the
    /// same width on screen for every kind.
    FigureRig(std::string name, float scale);

    /// Outline widths in figure units: the figure's ink line and a thinner one for details.
    float line() const { return line_; }
    float thin() const { return line_ * 0.6f; }

    /// A bone pivoting at `pivot` (figure units) under `parent` ("" for a root).
    void bone(const std::string& name, const std::string& parent, kit::Vec2 pivot);
    /// A part drawn in figure units that moves with `bone`; parts draw in the order added.
    void part(const std::string& bone, const std::string& name, eng::VectorArt art);
    /// The walk loop, `duration` seconds a cycle; key it with the bone names.
    eng::Animation& walk(float duration) { return animation(anim::Walk, duration); }
    /// A looping animation of another name (the figure has exactly one).
    eng::Animation& animation(const char* name, float duration);

    /// The finished figure: skeleton, still picture, scale, size, body box, size class.
    EnemyArt finish(kit::Vec2 bodyBox, int sizeClass);

private:
    struct Bone {
        std::string name;
        int parent;
        kit::Vec2 pivot;
    };
    struct Part {
        int bone;
        std::string name;
        eng::VectorArt art;
    };
    int find(const std::string& name) const;

    std::string name_;
    float scale_;
    float line_;
    std::vector<Bone> bones_;
    std::vector<Part> parts_;
    eng::Animation walk_{anim::Walk, 1};
    float walkCycle_ = 1;
};

namespace face {

using kit::Color;
using kit::Vec2;

/// An eye: white with an ink rim, the pupil looking the `look` way, a glint.
void eye(eng::VectorArt& a, Vec2 centre, Vec2 radius, float line, Vec2 look = {0.35f, 0},
         Color iris = kit::kInk);
/// A glowing eye (spirits, golems, armour): a soft halo and a bright core, no white.
void glowEye(eng::VectorArt& a, Vec2 centre, Vec2 radius, Color glow);
/// A mouth line from `from` to `to` sagging by `bend` (negative: a frown).
void mouth(eng::VectorArt& a, Vec2 from, Vec2 to, float bend, float line);
/// Rosy cheeks.
void blush(eng::VectorArt& a, Vec2 centre, float r, Color c = Color::hex(0xff8fa0));

} // namespace face

/// A limb as a painted capsule from `a` to `b`.
eng::VectorShape limb(kit::Vec2 a, kit::Vec2 b, float ra, float rb, kit::Color c, float line);
/// A picture of one shape.
eng::VectorArt pic(std::string name, std::initializer_list<eng::VectorShape> shapes);

} // namespace content::art::world
