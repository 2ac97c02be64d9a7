/*
 * Builds a skeleton's definition and samples its animations. Bones, slots, attachments and events
 * go in first, because addAnimation turns the names in an animation's tracks into indices and
 * pointers and drops what it can't find. Each bone and slot added also extends the setup pose,
 * which applyAnimation later uses as the base for bone keys. Bad input is logged under the
 * skeleton's name and refused, dropped or adjusted.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

SkeletonData::SkeletonData(std::string name) : name_(std::move(name)) {}

void SkeletonData::fail(const std::string& what) const {
    Log::error("skeleton '" + name_ + "': " + what);
}

int SkeletonData::addBone(BoneData bone) {
    if (bone.name.empty()) {
        fail("a bone needs a name");
        return -1;
    }
    if (findBone(bone.name) >= 0) {
        fail("bone '" + bone.name + "' is defined twice");
        return -1;
    }
    // Parents must come first so that one forward pass can compute all transforms. The third bone
    // (index 2) may name -1 for no parent, 0 or 1, but not itself.
    if (bone.parent >= int(bones_.size()) || bone.parent < -1) {
        fail("bone '" + bone.name + "' names a parent that is not defined before it");
        return -1;
    }
    // setup_.bones and bones_ grow together, so one index serves both.
    setup_.bones.push_back({bone.position, bone.rotation, bone.scale});
    bones_.push_back(std::move(bone));
    return int(bones_.size() - 1);
}

int SkeletonData::addSlot(SlotData slot) {
    if (slot.bone < 0 || slot.bone >= int(bones_.size())) {
        fail("slot '" + slot.name + "' is not on a defined bone");
        return -1;
    }
    if (findSlot(slot.name) >= 0) {
        fail("slot '" + slot.name + "' is defined twice");
        return -1;
    }
    // The slot starts with nothing shown (-1); addAttachment may fill this in later. setup_.slots,
    // slots_ and attachments_ share the slot's index, so all three must grow here.
    setup_.slots.push_back({slot.color, -1});
    slots_.push_back(std::move(slot));
    attachments_.emplace_back();
    return int(slots_.size() - 1);
}

int SkeletonData::addAttachment(int slot, std::string name, VectorArt art, Vec2 offset,
                                float rotation, Vec2 scale) {
    return addAttachment(slot, std::move(name), Sprite::create(std::move(art)), offset, rotation,
                         scale);
}

int SkeletonData::addAttachment(int slot, std::string name, SpriteRef sprite, Vec2 offset,
                                float rotation, Vec2 scale) {
    if (slot < 0 || slot >= int(slots_.size())) {
        fail("attachment '" + name + "' is not on a defined slot");
        return -1;
    }
    if (name.empty() || findAttachment(slot, name) >= 0) {
        fail("slot '" + slots_[slot].name + "': attachment '" + name +
             "' is unnamed or defined twice");
        return -1;
    }
    if (!sprite) {
        fail("slot '" + slots_[slot].name + "': attachment '" + name + "' has no picture");
        return -1;
    }
    auto& list = attachments_[slot];
    list.push_back({std::move(name), std::move(sprite), Affine::trs(offset, rotation, scale)});
    int index = int(list.size() - 1);
    const SlotData& sd = slots_[slot];
    // Picks what the slot shows at rest. With no setupAttachment named, the first attachment added
    // wins, since later ones find the index no longer negative. With "b" named, adding "a" leaves
    // -1 and adding "b" sets its index. A hiddenInSetup slot stays at -1.
    if (!sd.hiddenInSetup && setup_.slots[slot].attachment < 0 &&
        (sd.setupAttachment.empty() || sd.setupAttachment == list.back().name))
        setup_.slots[slot].attachment = index;
    return index;
}

const EventData* SkeletonData::addEvent(EventData event) {
    if (const EventData* known = findEvent(event.name)) {
        fail("event '" + event.name + "' is defined twice; the first definition stays");
        return known;
    }
    events_.push_back(std::move(event));
    return &events_.back();
}

// Resolves each track's target name once, so that playback works with indices alone. Tracks and
// keys with unknown names are logged and removed while the rest of the animation is kept; a
// duplicate animation name refuses the whole animation and returns null. Along the way, end
// gathers the latest time among the surviving keys and events.
const Animation* SkeletonData::addAnimation(Animation anim) {
    if (findAnimation(anim.name())) {
        fail("animation '" + anim.name() + "' is defined twice");
        return nullptr;
    }
    const std::string& an = anim.name();
    float end = 0;
    auto resolveBones = [&](auto& tracks, const char* kind) {
        for (auto it = tracks.begin(); it != tracks.end();) {
            it->index = findBone(it->target);
            // An empty timeline is removed without a log line, before lastTime is asked of it.
            if (it->index < 0 || it->timeline.empty()) {
                if (it->index < 0)
                    fail("animation '" + an + "': " + kind + " keys for unknown bone '" +
                         it->target + "' dropped");
                it = tracks.erase(it);
                continue;
            }
            end = std::max(end, it->timeline.lastTime());
            ++it;
        }
    };
    resolveBones(anim.rotates_, "rotate");
    resolveBones(anim.translates_, "translate");
    resolveBones(anim.scales_, "scale");
    for (auto it = anim.colors_.begin(); it != anim.colors_.end();) {
        it->index = findSlot(it->target);
        if (it->index < 0 || it->timeline.empty()) {
            if (it->index < 0)
                fail("animation '" + an + "': colour keys for unknown slot '" + it->target +
                     "' dropped");
            it = anim.colors_.erase(it);
            continue;
        }
        end = std::max(end, it->timeline.lastTime());
        ++it;
    }
    for (auto it = anim.attachments_.begin(); it != anim.attachments_.end();) {
        it->index = findSlot(it->slot);
        if (it->index < 0) {
            fail("animation '" + an + "': attachment keys for unknown slot '" + it->slot +
                 "' dropped");
            it = anim.attachments_.erase(it);
            continue;
        }
        auto& keys = it->timeline.keys_;
        for (auto k = keys.begin(); k != keys.end();) {
            // A key with an empty name is valid and hides the slot, so -1 counts as a failure just
            // when a name was given.
            k->attachment = k->name.empty() ? -1 : findAttachment(it->index, k->name);
            if (!k->name.empty() && k->attachment < 0) {
                fail("animation '" + an + "': slot '" + it->slot + "' has no attachment '" +
                     k->name + "'; key dropped");
                k = keys.erase(k);
                continue;
            }
            end = std::max(end, k->time);
            ++k;
        }
        // Covers both a track that came without keys and one whose keys were all dropped above.
        if (keys.empty()) {
            it = anim.attachments_.erase(it);
            continue;
        }
        ++it;
    }
    for (auto it = anim.events_.begin(); it != anim.events_.end();) {
        it->data = findEvent(it->name);
        if (!it->data) {
            fail("animation '" + an + "': event '" + it->name + "' is not defined; dropped");
            it = anim.events_.erase(it);
            continue;
        }
        end = std::max(end, it->time);
        ++it;
    }
    // Stable, so events sharing a time keep the order in which they were added.
    std::stable_sort(anim.events_.begin(), anim.events_.end(),
                     [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
    // An explicit duration wins; otherwise the last surviving key or event sets it. With the last
    // bone key at 0.8 and an event at 1.0, the duration becomes 1.0.
    if (anim.duration_ <= 0) anim.duration_ = end;
    for (auto& e : anim.events_)
        if (e.time > anim.duration_) {
            // Can happen just with an explicit duration, as a derived one covers every event. With
            // duration 1.0, an event at 1.2 moves to 1.0. The late events are at the tail of the
            // sorted list, so clamping them keeps it in order.
            fail("animation '" + an + "': event '" + e.name +
                 "' lies after the end; it fires at the end");
            e.time = anim.duration_;
        }
    animations_.push_back(std::move(anim));
    return &animations_.back();
}

int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return int(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return int(i);
    return -1;
}

int SkeletonData::findAttachment(int slot, std::string_view name) const {
    if (slot < 0 || slot >= int(attachments_.size())) return -1;
    const auto& list = attachments_[slot];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return int(i);
    return -1;
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
    for (const EventData& e : events_)
        if (e.name == name) return &e;
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& a : animations_)
        if (a.name() == name) return &a;
    return nullptr;
}

// Writes just the bones and slots the animation has tracks for; the others keep what the pose
// already holds. The animation must have gone through this skeleton's addAnimation, and the pose
// must have its bone and slot layout, because the stored indices are used unchecked.
void SkeletonData::applyAnimation(const Animation& anim, float time, SkeletonPose& pose,
                                  bool attachments) const {
    // Rotation and position keys are offsets from the setup pose: a setup rotation of 30 with a
    // key value of 10 gives 40. The sum starts from setup_, not from the pose, so applying it
    // every frame doesn't accumulate.
    for (const auto& t : anim.rotates_)
        pose.bones[t.index].rotation = setup_.bones[t.index].rotation + t.timeline.evaluate(time);
    for (const auto& t : anim.translates_)
        pose.bones[t.index].position = setup_.bones[t.index].position + t.timeline.evaluate(time);
    for (const auto& t : anim.scales_) {
        Vec2 s = t.timeline.evaluate(time);
        // Scale keys are factors on the setup scale, per axis: setup (2, 1) with key (0.5, 3)
        // gives (1, 3).
        Vec2 base = setup_.bones[t.index].scale;
        pose.bones[t.index].scale = {base.x * s.x, base.y * s.y};
    }
    // Colour keys replace the slot's colour outright; the setup colour plays no part.
    for (const auto& t : anim.colors_)
        pose.slots[t.index].color = t.timeline.evaluate(time);
    if (!attachments) return;
    for (const auto& t : anim.attachments_) {
        int k = t.timeline.keyAt(time);
        // A negative index means no key applies at this time, so the slot keeps the attachment the
        // pose came with. That differs from a key whose attachment is -1, which hides the slot.
        if (k >= 0) pose.slots[t.index].attachment = t.timeline.keys()[k].attachment;
    }
}

} // namespace eng
