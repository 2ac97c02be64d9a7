// Eight character skeletons, the most a run shows at once (four party members, a few skeleton
// enemies): advancing and posing them (track 0 running, track 1 attacking with a crossfade),
// turning them into triangles, and the whole frame's share of both, side by side with one
// skeleton so the per-figure cost reads off directly.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/render/DrawList.h"
#include "engine/render/VectorArt.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace eng;

// Approximates an ellipse with 20 points, 18 degrees apart, and stacks two shapes in one picture:
// the outlined body, then a smaller, darker copy of it.
VectorArt ellipse(const char* name, float rx, float ry, Color fill) {
    VectorShape s;
    for (int i = 0; i < 20; ++i) {
        float a = 2 * kPi * float(i) / 20.0f;
        s.points.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    s.fill = fill;
    s.outline = {0.1f, 0.08f, 0.12f, 1};
    s.outlineWidth = 0.06f;
    VectorArt art{name, {}};
    art.add(s);
    // The one soft shade on top.
    VectorShape shade = s;
    // Shrinking and shifting keeps the shade inside the body and low on it: for the head (ry 0.6)
    // it spans y from -0.48 to 0.24, within the body's -0.6 to 0.6.
    for (Vec2& p : shade.points)
        p = {p.x * 0.7f, p.y * 0.6f - ry * 0.2f};
    shade.fill = fill.mix({0, 0, 0, 1}, 0.25f);
    // The copy brought the body's outline width along; without this reset the shade would be
    // outlined too.
    shade.outlineWidth = 0;
    art.add(shade);
    return art;
}

// A big-head runner: 19 bones, 15 slots of outlined pictures, run and attack animations.
std::shared_ptr<const SkeletonData> makeCharacter() {
    auto d = std::make_shared<SkeletonData>("BenchRunner");
    // addBone returns the index that children give as their parent, so a bone has to be added
    // before anything hanging from it.
    int root = d->addBone({.name = "root"});
    int hip = d->addBone({.name = "hip", .parent = root, .position = {0, 1.2f}});
    // The 90 degree turn makes the torso's x axis run up the body, which is why the head's offset
    // of 0.8 is in x and not in y.
    int torso = d->addBone({.name = "torso", .parent = hip, .position = {0, 0.4f}, .rotation = 90});
    int head = d->addBone({.name = "head", .parent = torso, .position = {0.8f, 0}});
    int hair = d->addBone({.name = "hair", .parent = head, .position = {0.5f, -0.3f}});
    // Chains three bones along the first one's x axis, the second 0.45 along it and the third 0.4
    // further, and returns their indices so that slots and the weapon can attach to them.
    auto limb = [&](const char* a, const char* b, const char* c, int parent, Vec2 at) {
        int u = d->addBone({.name = a, .parent = parent, .position = at, .rotation = 180});
        int l = d->addBone({.name = b, .parent = u, .position = {0.45f, 0}});
        int e = d->addBone({.name = c, .parent = l, .position = {0.4f, 0}});
        return std::array<int, 3>{u, l, e};
    };
    auto armB = limb("arm_b", "forearm_b", "hand_b", torso, {0.6f, -0.1f});
    auto legB = limb("thigh_b", "shin_b", "foot_b", hip, {0, -0.05f});
    auto legF = limb("thigh_f", "shin_f", "foot_f", hip, {0, 0.05f});
    auto armF = limb("arm_f", "forearm_f", "hand_f", torso, {0.6f, 0.1f});
    int weapon = d->addBone({.name = "weapon", .parent = armF[2], .position = {0.1f, 0}});
    const Color skin = Color::hex(0xf2c9a0), cloth = Color::hex(0x4a7bd0),
                dark = Color::hex(0x2c3e66);
    // Gives a bone one slot holding one picture, both under the same name. The offset moves the
    // picture relative to the bone, not the bone itself.
    auto slot = [&](const char* name, int bone, const VectorArt& art, Vec2 off = {}) {
        int s = d->addSlot({.name = name, .bone = bone});
        d->addAttachment(s, name, art, off);
    };
    // The offset lays the picture along the bone: with radius 0.25 around 0.22 it covers -0.03 to
    // 0.47, just past the forearm's joint at 0.45, so no gap shows when the elbow bends.
    slot("arm_b", armB[0], ellipse("arm", 0.25f, 0.1f, dark), {0.22f, 0});
    slot("forearm_b", armB[1], ellipse("forearm", 0.22f, 0.09f, skin), {0.2f, 0});
    slot("thigh_b", legB[0], ellipse("thigh", 0.25f, 0.13f, dark), {0.22f, 0});
    slot("shin_b", legB[1], ellipse("shin", 0.22f, 0.1f, dark), {0.2f, 0});
    slot("foot_b", legB[2], ellipse("foot", 0.15f, 0.08f, dark), {0.1f, 0});
    slot("torso", torso, ellipse("torso", 0.45f, 0.35f, cloth), {0.3f, 0});
    slot("thigh_f", legF[0], ellipse("thigh", 0.25f, 0.13f, cloth), {0.22f, 0});
    slot("shin_f", legF[1], ellipse("shin", 0.22f, 0.1f, cloth), {0.2f, 0});
    slot("foot_f", legF[2], ellipse("foot", 0.15f, 0.08f, dark), {0.1f, 0});
    slot("head", head, ellipse("head", 0.65f, 0.6f, skin), {0.4f, 0});
    slot("hair", hair, ellipse("hair", 0.55f, 0.3f, Color::hex(0x5a3a20)));
    slot("arm_f", armF[0], ellipse("arm", 0.25f, 0.1f, cloth), {0.22f, 0});
    slot("forearm_f", armF[1], ellipse("forearm", 0.22f, 0.09f, skin), {0.2f, 0});
    slot("hand_f", armF[2], ellipse("hand", 0.1f, 0.1f, skin));
    slot("weapon", weapon, ellipse("sword", 0.6f, 0.05f, Color::hex(0xd0d8e0)), {0.5f, 0});
    d->addEvent({.name = "originalAttack"});

    // Every track of this half-second loop ends on the value it starts with, so the repeat shows
    // no jump. The hip rises twice per loop, once for each step.
    Animation run("Run", 0.5f);
    run.translate("hip")
        .key(0, {0, 0})
        .key(0.125f, {0, 0.12f}, Curve::EaseOut)
        .key(0.25f, {0, 0})
        .key(0.375f, {0, 0.12f}, Curve::EaseOut)
        .key(0.5f, {0, 0});
    // Opposite signs put the two legs half a loop apart, and each arm against the leg of its own
    // side: at 0.25 s thigh_f is at -40 while thigh_b is at 40. The first pair is spelled out
    // because it fixes the element type that the other braces convert to.
    for (auto [bone, amp] :
         {std::pair{"thigh_f", 40.0f}, {"thigh_b", -40.0f}, {"arm_f", -35.0f}, {"arm_b", 35.0f}}) {
        run.rotate(bone)
            .key(0, amp, Curve::EaseInOut)
            .key(0.25f, -amp, Curve::EaseInOut)
            .key(0.5f, amp);
    }
    for (const char* bone : {"shin_f", "shin_b", "forearm_f", "forearm_b"})
        run.rotate(bone).key(0, 10).key(0.125f, 50).key(0.25f, 10).key(0.375f, 50).key(0.5f, 10);
    run.rotate("torso").key(0, -8).key(0.25f, -4).key(0.5f, -8);
    run.rotate("hair").key(0, 0).key(0.25f, 10).key(0.5f, 0);
    d->addAnimation(std::move(run));

    // Keys only the front arm, its forearm and the weapon, so when layered on track 1 it leaves
    // the legs, hip and torso to the run on track 0. The event fires at 0.12 s, the moment the arm
    // reaches the end of its swing.
    Animation attack("Attack", 0.35f);
    attack.rotate("arm_f").key(0, 120, Curve::EaseIn).key(0.12f, -60).key(0.35f, -20);
    attack.rotate("forearm_f").key(0, 20).key(0.12f, 0).key(0.35f, 10);
    attack.rotate("weapon").key(0, 30).key(0.12f, -20).key(0.35f, 0);
    attack.event(0.12f, "originalAttack");
    d->addAnimation(std::move(attack));
    return d;
}

// A group of players sharing one immutable skeleton, each with its own animation state; places[i]
// is where players[i] is drawn. Call advance with a frame number that grows by one each time,
// since attacks start and end on exact frame numbers.
struct Figures {
    std::shared_ptr<const SkeletonData> data = makeCharacter();
    std::vector<std::unique_ptr<SkeletonPlayer>> players;
    std::vector<Affine> places;

    explicit Figures(int n) {
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<SkeletonPlayer>(data);
            p->state().setDefaultMix(0.1f);
            // Slightly different speeds keep the figures out of step: figure 0 runs at 2.0 and
            // figure 7 at 2.7, so their loops last 0.25 s and about 0.19 s.
            p->state().setAnimation(0, "Run", true)->setTimeScale(2.0f + 0.1f * float(i));
            // Consuming the event data keeps the compiler from dropping the listener's work, so
            // event delivery stays part of the measured cost.
            p->state().addEventListener(
                [](TrackEntry&, const Event& e) { benchmark::DoNotOptimize(e.data); });
            players.push_back(std::move(p));
            places.push_back(Affine::trs({float(i) * -3.0f, 0}, 0, {1, 1}));
        }
    }
    void advance(int frame) {
        for (size_t i = 0; i < players.size(); ++i) {
            // Staggered attacks keep one or two of them crossfading or layering at any time.
            if ((frame + int(i) * 7) % 40 == 0)
                players[i]->state().setAnimation(1, "Attack", false);
            // By now the attack has had 25 frames, about 0.42 s, and its 0.35 s are over. Fading
            // to an empty animation hands the arm back to the run in 0.1 s, well before the next
            // attack 15 frames later.
            if ((frame + int(i) * 7) % 40 == 25) players[i]->state().setEmptyAnimation(1, 0.1f);
            players[i]->advance(1.0f / 60.0f);
        }
    }
    void draw(DrawList& list, std::vector<Vertex>& v, std::vector<uint32_t>& idx) {
        for (size_t i = 0; i < players.size(); ++i) {
            // Each figure is meshed into emptied buffers and added as its own piece. Clearing
            // keeps the vectors' capacity, so after the first rounds they seldom need to allocate.
            v.clear();
            idx.clear();
            players[i]->appendMesh(places[i], {1, 1, 1, 1}, v, idx);
            list.add({}, v.data(), uint32_t(v.size()), idx.data(), uint32_t(idx.size()));
        }
    }
};

void BM_AnimateSkeletons(benchmark::State& state) {
    Figures f(int(state.range(0)));
    int frame = 0;
    for (auto _ : state)
        f.advance(frame++);
    // The rate multiplies the figure count by the iterations and divides by the time; inverting it
    // gives seconds per figure. Eight figures taking 4 us per iteration would read as 0.5 us.
    state.counters["per_figure"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_DrawSkeletons(benchmark::State& state) {
    Figures f(int(state.range(0)));
    // Half a second of animation before timing, so the drawn pose is a busy one: figures 0, 2, 3,
    // 4 and 5 have begun an attack and figure 0 is already fading out of it. The timed loop then
    // draws this same pose every time.
    for (int i = 0; i < 30; ++i)
        f.advance(i);
    DrawList list;
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    for (auto _ : state) {
        list.clear();
        f.draw(list, v, idx);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    // The list is cleared at the start of each iteration, so this is the vertex count of one
    // frame, not of the whole run.
    state.counters["vertices"] = double(list.vertices().size());
}

// The frame's whole share: advance and pose, then draw.
void BM_AnimateAndDrawSkeletons(benchmark::State& state) {
    Figures f(int(state.range(0)));
    DrawList list;
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    int frame = 0;
    for (auto _ : state) {
        f.advance(frame++);
        list.clear();
        f.draw(list, v, idx);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    // How many times this work fits into one 60 Hz frame (16.7 ms): 100 means 1% of a frame.
    state.counters["fits_per_frame"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}

// The argument is the number of figures, read through state.range(0).
BENCHMARK(BM_AnimateSkeletons)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSkeletons)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimateAndDrawSkeletons)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
