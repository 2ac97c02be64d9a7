// The shared, immutable description of a skeleton, built in code by content: bones, slots with
// their vector-art attachments, event definitions and animations. Many skeleton instances share
// one SkeletonData (hold it in a shared_ptr); nothing in it changes while they play.
//
//   auto data = std::make_shared<eng::SkeletonData>("Slime");
//   int root = data->addBone({.name = "root"});
//   int body = data->addBone({.name = "body", .parent = root, .position = {0, 0.4f}});
//   int slot = data->addSlot({.name = "body", .bone = body});
//   data->addAttachment(slot, "body", art::slimeBody());   // first one is shown in the setup
//   data->addEvent({.name = "hop"});
//   data->addAnimation(makeSlimeIdle());
//
// Mistakes (unknown names, a parent after its child, duplicates) are logged as errors with the
// skeleton's name and the offending item is left out; the rest keeps working.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/render/Sprite.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct BoneData {
    std::string name{};
    int parent = -1; // index of a bone added earlier; -1 for a root
    Vec2 position{}; // relative to the parent
    float rotation = 0;
    Vec2 scale{1, 1};
    float length = 0; // reach of the bone along its x axis (tools and attachment placement)
};

struct SlotData {
    std::string name{};
    int bone = -1;
    Color color{1, 1, 1, 1};
    /// Name of the attachment shown in the setup pose; empty: the first one added.
    std::string setupAttachment{};
    /// Shows nothing in the setup pose (animations switch an attachment on).
    bool hiddenInSetup = false;
};

struct AttachmentData {
    std::string name{};
    /// The picture; its mesh is built once and shared with every other user of the sprite.
    SpriteRef sprite{};
    /// Places the picture in bone space (offset, rotation, scale).
    Affine placement{};
};

/// A named event that animations fire; handlers compare names or definitions (the pointer is
/// stable for the life of the data).
struct EventData {
    std::string name{};
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue{};
};

class SkeletonData {
public:
    explicit SkeletonData(std::string name);
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    const std::string& name() const { return name_; }

    /// Adds a bone; its parent must already exist. Returns its index, or -1 (logged).
    int addBone(BoneData bone);
    /// Adds a slot on an existing bone. Slots draw in the order they are added. Returns its
    /// index, or -1 (logged).
    int addSlot(SlotData slot);
    /// Adds a picture the slot can show, placed in bone space. Returns its index within the
    /// slot, or -1 (logged).
    int addAttachment(int slot, std::string name, VectorArt art, Vec2 offset = {},
                      float rotation = 0, Vec2 scale = {1, 1});
    /// Same with a sprite shared with other skeletons, images or sprite renderers.
    int addAttachment(int slot, std::string name, SpriteRef sprite, Vec2 offset = {},
                      float rotation = 0, Vec2 scale = {1, 1});
    /// Defines an event; returns its stable definition (the existing one for a known name).
    const EventData* addEvent(EventData event);
    /// Resolves the animation's names against this data and stores it. Keys that name unknown
    /// bones, slots, attachments or events are dropped with an error. Returns the stored
    /// animation, or nullptr for a duplicate name.
    const Animation* addAnimation(Animation animation);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<AttachmentData>& attachments(int slot) const { return attachments_[slot]; }
    const std::deque<Animation>& animations() const { return animations_; }

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    /// Index of the named attachment within the slot, or -1.
    int findAttachment(int slot, std::string_view name) const;
    /// The event definition of that name, or nullptr.
    const EventData* findEvent(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;

    /// The setup pose: every bone and slot as defined.
    const SkeletonPose& setupPose() const { return setup_; }

    /// Writes the animation's keyed values at `time` (seconds into one play) over `pose`;
    /// values it does not key stay as they are. Attachment keys only with `attachments`.
    void applyAnimation(const Animation& animation, float time, SkeletonPose& pose,
                        bool attachments = true) const;

private:
    void fail(const std::string& what) const;
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::vector<AttachmentData>> attachments_;
    std::deque<EventData> events_;
    std::deque<Animation> animations_;
    SkeletonPose setup_;
};

} // namespace eng
