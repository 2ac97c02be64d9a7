/*
 * Collects named bone pivots and pictures in figure units, then turns them into a skeleton and a
 * matching still sprite. Names become indices as soon as they are given, so a bone has to be added
 * before the children and parts that name it. finish() comes last and only once, since it moves
 * the animation out of the rig. The free functions draw shapes for the parts.
 */
#include "content/art/world/FigureRig.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace content::art::world {

namespace {

/// The enemies' ink line on screen, game units: a touch thinner than the floors' edge, as
/// thick as the characters' so the cast reads as one drawing.
constexpr float kEnemyLineWorld = 0.06f;

} // namespace

// Dividing by the scale cancels the later enlargement: at 1.7 the line is about 0.035 figure
// units, which shows as 0.06 again. The scale must not be zero.
FigureRig::FigureRig(std::string name, float scale)
    : name_(std::move(name)), scale_(scale), line_(kEnemyLineWorld / scale) {}

int FigureRig::find(const std::string& name) const {
    // With duplicate names the first bone added wins.
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return int(i);
    return -1;
}

void FigureRig::bone(const std::string& name, const std::string& parent, kit::Vec2 pivot) {
    // An unknown parent also gives -1, so after the error the bone carries on as a root.
    int p = parent.empty() ? -1 : find(parent);
    if (!parent.empty() && p < 0)
        eng::Log::error("figure art '" + name_ + "': bone '" + name + "' names unknown parent '" +
                        parent + "'");
    bones_.push_back({name, p, pivot});
}

void FigureRig::part(const std::string& bone, const std::string& name, eng::VectorArt art) {
    int b = find(bone);
    if (b < 0) {
        eng::Log::error("figure art '" + name_ + "': part '" + name + "' names unknown bone '" +
                        bone + "'");
        // The part falls back to the first bone; finish() indexes bones_ with this, so one must
        // exist by then.
        b = 0;
    }
    art.name = name_ + "/" + name;
    parts_.push_back({b, name, std::move(art)});
}

eng::Animation& FigureRig::animation(const char* name, float duration) {
    // A second call drops the earlier animation and its keys; the returned reference points into
    // the rig.
    walk_ = eng::Animation(name, duration);
    walkCycle_ = duration;
    return walk_;
}

EnemyArt FigureRig::finish(kit::Vec2 bodyBox, int sizeClass) {
    auto data = std::make_shared<eng::SkeletonData>(name_);
    for (const Bone& b : bones_) {
        // A pivot at (0.5, 1.8) under a parent at (0, 1) becomes the offset (0.5, 0.8).
        kit::Vec2 local = b.parent >= 0 ? b.pivot - bones_[size_t(b.parent)].pivot : b.pivot;
        data->addBone({.name = b.name, .parent = b.parent, .position = local});
    }
    eng::VectorArt still;
    still.name = name_;
    for (const Part& p : parts_) {
        int slot = data->addSlot({.name = p.name, .bone = p.bone});
        // Parts are drawn in figure units; bones have no setup rotation or scale, so bone space
        // is figure space shifted to the pivot.
        data->addAttachment(slot, p.name, p.art, kit::Vec2{} - bones_[size_t(p.bone)].pivot);
        kit::append(still, p.art);
    }
    data->addAnimation(std::move(walk_));

    EnemyArt out;
    out.skeleton = std::move(data);
    out.sprite = eng::Sprite::create(std::move(still));
    out.walkCycle = walkCycle_;
    out.scale = scale_;
    eng::Bounds b = out.sprite->bounds();
    // Height counts from y = 0, so art below the feet adds nothing.
    out.size = {(b.max.x - b.min.x) * scale_, b.max.y * scale_};
    out.bodyBox = bodyBox;
    out.sizeClass = sizeClass;
    return out;
}

namespace face {

void eye(eng::VectorArt& a, Vec2 c, Vec2 r, float line, Vec2 look, Color iris) {
    a.add(kit::outlined(kit::ellipse(c, r.x, r.y, 18), Color::hex(0xffffff), kit::kInk, line));
    // `look` is a fraction of the radius; sideways beyond 0.45 the pupil crosses the white's edge.
    Vec2 pc{c.x + look.x * r.x, c.y + look.y * r.y};
    a.add(kit::flat(kit::ellipse(pc, r.x * 0.55f, r.y * 0.62f, 14), iris));
    a.add(kit::flat(kit::circle({pc.x + r.x * 0.18f, pc.y + r.y * 0.28f}, r.x * 0.2f, 8),
                    Color::hex(0xffffff)));
}

void glowEye(eng::VectorArt& a, Vec2 c, Vec2 r, Color glow) {
    a.add(kit::flat(kit::ellipse(c, r.x * 2.2f, r.y * 2.2f, 16), glow.withAlpha(0.25f)));
    a.add(kit::flat(kit::ellipse(c, r.x, r.y, 14), glow));
    a.add(kit::flat(kit::ellipse(c, r.x * 0.45f, r.y * 0.45f, 10), kit::tint(glow, 0.7f)));
}

void mouth(eng::VectorArt& a, Vec2 from, Vec2 to, float bend, float line) {
    // The curve's middle drops by only half of `bend`.
    Vec2 mid = (from + to) * 0.5f;
    a.add(kit::stroke(kit::Path(from).quad({mid.x, mid.y - bend}, to, 6).done(), line));
}

void blush(eng::VectorArt& a, Vec2 c, float r, Color col) {
    a.add(kit::flat(kit::ellipse(c, r, r * 0.6f, 12), col.withAlpha(0.55f)));
}

} // namespace face

eng::VectorShape limb(kit::Vec2 a, kit::Vec2 b, float ra, float rb, kit::Color c, float line) {
    return kit::paint(kit::capsule(a, b, ra, rb, 8), c, line, 0.2f, kit::kWorldShade);
}

eng::VectorArt pic(std::string name, std::initializer_list<eng::VectorShape> shapes) {
    eng::VectorArt a;
    a.name = std::move(name);
    for (const eng::VectorShape& s : shapes)
        a.add(s);
    return a;
}

} // namespace content::art::world
