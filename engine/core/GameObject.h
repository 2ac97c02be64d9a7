// Scene objects: a name, a tag, a layer, an active flag, a transform and owned components.
//
// Ownership: a scene owns its root objects, an object owns its children and its components.
// Destruction is deferred to the end of the frame, but a destroyed object is gone for every lookup
// and every Ref at once.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;
class GameObject;
class Scene;

/// Position, rotation about z and scale of an object, relative to its parent. World values are
/// derived through the parent chain. Rotation is in degrees, counter-clockwise.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    /// World position; z is the sum of the local z values up the chain.
    Vec3 position() const;
    void setPosition(Vec3 world);
    /// World rotation: the sum of the local rotations up the chain.
    float rotation() const;
    void setRotation(float worldDegrees);
    /// setPosition then setRotation, told to the object and what lies below it once.
    void setPositionAndRotation(Vec3 world, float worldDegrees);
    /// Turns the object by `degrees` about z on top of its current rotation.
    void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }
    /// Product of the local scales up the chain.
    Vec3 lossyScale() const;

    Affine localMatrix() const;
    Affine worldMatrix() const;
    /// Unit vectors of the object's x and y axes in world space; they follow rotation but not
    /// the sign of the scale.
    Vec2 right() const;
    Vec2 up() const;

    Transform* parent() const;
    /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* child(size_t index) const;
    /// Direct child by name, or a path of names separated by '/'. Inactive children count.
    Transform* find(std::string_view path) const;
    /// Topmost object of this hierarchy.
    Transform* root();
    size_t siblingIndex() const;
    /// Moves the object to the end of its parent's child list (drawn last among its siblings).
    void setAsLastSibling();

private:
    friend class GameObject;
    void changed();
    void refreshWorld() const;
    /// The local values that put this object at a world position or rotation under its parent.
    Vec3 localPositionFor(Vec3 world) const;
    float localRotationFor(float worldDegrees) const;
    GameObject& owner_;
    mutable uint64_t cacheVersion_ = ~0ull;
    mutable Affine world_;
    mutable float worldZ_ = 0;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    /// Changes the physics layer; colliders on this object are refiltered at the next step.
    void setLayer(int layer);
    void setLayer(std::string_view layerName);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Topmost object of this hierarchy.
    GameObject* root();
    GameObject* findChild(std::string_view path) const;

    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c), T::template frameHooksOf<T>());
        return raw;
    }
    /// The first component of type T (or derived from it), or nullptr. Answers are remembered
    /// per type until a component is added, so lookups in per-frame code cost a short scan.
    template <class T> T* getComponent() const {
        const void* key = &typeid(T);
        for (const auto& e : lookupCache_)
            if (e.type == key) return static_cast<T*>(e.found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookupCache_.push_back({key, found});
        return found;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first; inactive ones too.
    template <class T> T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// This object first, then its ancestors.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Marks this object and its descendants destroyed now; they are removed at the end of the
    /// frame. Destroying twice is harmless.
    static void destroy(GameObject* obj);
    bool isDestroyed() const { return !token_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    /// Finds an active object by name in all open scenes (depth first, in load order).
    static GameObject* find(std::string_view name);

    // Engine internals.
    void setSceneRecursive(Scene* s);
    void markDestroyedRecursive();
    void refreshActiveInHierarchy(bool parentActive);
    std::unique_ptr<GameObject> detachChild(GameObject* child);
    void adoptChild(std::unique_ptr<GameObject> child, size_t index = SIZE_MAX);
    void transformChanged();
    void transformChangedBelow(bool reshaped);
    /// Marks this object and everything below it as reshaped (see chainShapeVersion).
    void reshapedBelow();
    uint64_t transformVersion() const { return transformVersion_; }

    /// Where this object and everything below it are drawn relative to their transforms, for
    /// the frame being drawn: a body between its last two physics steps, the camera where it
    /// frames that drawn body. Drawing only; nothing else reads it. It lapses (reads zero) as
    /// soon as the transform moves after it was set, so an object that was placed is drawn
    /// exactly where it was placed.
    void setDrawShift(Vec2 shift) {
        drawShift_ = shift;
        drawShiftVersion_ = transformVersion_;
    }
    Vec2 drawShift() const { return drawShiftVersion_ == transformVersion_ ? drawShift_ : Vec2{}; }
    /// The draw shifts of this object and its ancestors together.
    Vec2 drawShiftInHierarchy() const;

    /// Bumped when this object's own transform changes by anything but a physics step's
    /// write-back (and when it changes parent): colliders re-measure only then.
    uint64_t shapeVersion() const { return shapeVersion_; }
    /// Bumped whenever the shape version of this object or of an ancestor is, and when this
    /// object or an ancestor moves to another parent: while it stays, the chain above a collider
    /// is as it was.
    uint64_t chainShapeVersion() const { return chainShapeVersion_; }

private:
    friend class Transform;
    friend class Scene;
    /// `frameHooks`: the per-frame hooks the component's class has (Component::frameHooksOf).
    void attachComponent(std::unique_ptr<Component> c, uint8_t frameHooks);
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct LookupEntry {
        const void* type;
        void* found;
    };
    mutable std::vector<LookupEntry> lookupCache_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    uint64_t transformVersion_ = 0;
    uint64_t shapeVersion_ = 0;
    uint64_t chainShapeVersion_ = 0;
    Vec2 drawShift_{};
    uint64_t drawShiftVersion_ = 0;
    bool carriesPhysics_ = false; // a body or a collider was added to it
};

/// While alive, transform writes count as a physics step's write-back (see shapeVersion).
class PhysicsWriteScope {
public:
    PhysicsWriteScope();
    ~PhysicsWriteScope();
    static bool active();
};

/// Bumped on every transform change anywhere; physics and layout resync lazily when it moved.
uint64_t transformEpoch();
/// Bumped whenever something a physics sync reads may have changed: a transform, layer, parent
/// or component change of an object with a body or collider or of one above it, and any
/// destruction. Most of a frame's moves (the camera, effects, the interface) leave it alone.
uint64_t physicsInputEpoch();
void bumpPhysicsInputEpoch();
/// Bumped whenever an object becomes active or inactive or a component is enabled or disabled.
uint64_t activationEpoch();
void bumpActivationEpoch();

} // namespace eng
