/*
 * Keeps the tree of game objects: parents own their children, scenes own the roots, and each
 * object carries a transform and its components. Setters write local values and then call
 * transformChanged(), which raises version counters down the subtree; world transforms are
 * recomputed only when read and found out of date. Activation also runs from parent to children,
 * waking components on the way. Destruction first marks a subtree dead and then queues it with its
 * scene. The epoch counters at file level let others notice changes without walking the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace eng {

// ---------------------------------------------------------------------------------------------
// Transform

void Transform::changed() {
    owner_.transformChanged();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    changed();
}
void Transform::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    changed();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    changed();
}

Affine Transform::localMatrix() const {
    return Affine::trs(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

void Transform::refreshWorld() const {
    // The version changes with every change to this object or an ancestor, so a cached world
    // transform is good while it matches.
    if (cacheVersion_ == owner_.transformVersion_) return;
    if (owner_.parent_) {
        const Transform& pt = owner_.parent_->transform_;
        // The parent is brought up to date first, which recurses upwards until it meets a fresh
        // ancestor or the root.
        pt.refreshWorld();
        world_ = pt.world_ * localMatrix();
        worldZ_ = pt.worldZ_ + localPosition_.z;
    } else {
        world_ = localMatrix();
        worldZ_ = localPosition_.z;
    }
    cacheVersion_ = owner_.transformVersion_;
}

Affine Transform::worldMatrix() const {
    refreshWorld();
    return world_;
}

Vec3 Transform::position() const {
    if (!owner_.parent_) return localPosition_;
    refreshWorld();
    return {world_.tx, world_.ty, worldZ_};
}

// Undoes the parent's world matrix: under an unrotated parent at (10, 0) with scale 2, world (14,
// 0) becomes local (2, 0). Depth is only an offset, which the parent's scale and rotation do not
// touch.
Vec3 Transform::localPositionFor(Vec3 world) const {
    if (!owner_.parent_) return world;
    const Transform& pt = owner_.parent_->transform_;
    Vec2 l = pt.worldMatrix().inverse().apply(world.xy());
    return {l.x, l.y, world.z - pt.position().z};
}

float Transform::localRotationFor(float worldDegrees) const {
    return worldDegrees - (owner_.parent_ ? owner_.parent_->transform_.rotation() : 0.0f);
}

void Transform::setPosition(Vec3 world) {
    setLocalPosition(localPositionFor(world));
}

float Transform::rotation() const {
    float r = localRotation_;
    for (GameObject* p = owner_.parent_; p; p = p->parent_)
        r += p->transform_.localRotation_;
    return r;
}

void Transform::setRotation(float worldDegrees) {
    setLocalRotation(localRotationFor(worldDegrees));
}

// Writes both values before a single changed(), so the subtree is walked once instead of twice.
void Transform::setPositionAndRotation(Vec3 world, float worldDegrees) {
    // The same local values as the two calls make (neither depends on this object's own).
    localPosition_ = localPositionFor(world);
    localRotation_ = localRotationFor(worldDegrees);
    changed();
}

// A per-axis product up the chain that leaves rotation out, so skew from a rotated child under an
// unevenly scaled parent does not show in it.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = owner_.parent_; p; p = p->parent_) {
        s.x *= p->transform_.localScale_.x;
        s.y *= p->transform_.localScale_.y;
        s.z *= p->transform_.localScale_.z;
    }
    return s;
}

Vec2 Transform::right() const {
    float r = rotation() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}
Vec2 Transform::up() const {
    float r = rotation() * kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? &newParent->owner_ : nullptr;
    if (np == owner_.parent_) return;
    // Walks up from the new parent. If this object were found there, attaching would make the
    // subtree own itself and cut it off from its scene.
    for (GameObject* a = np; a; a = a->parent_)
        if (a == &owner_) {
            Log::error("setParent: '" + owner_.name_ +
                       "' cannot become a child of its own descendant");
            return;
        }
    Scene* scene = owner_.scene_;
    if (!scene) return;
    // World values must be read before detaching, which clears parent_ and with it the chain they
    // are computed from.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();

    // Ownership rests in `self` until a parent or the scene adopts the object; leaving without
    // handing it over would delete it.
    std::unique_ptr<GameObject> self =
        owner_.parent_ ? owner_.parent_->detachChild(&owner_) : scene->detachRoot(&owner_);
    if (!self) return;
    if (np) {
        if (np->scene_ != scene) {
            Log::error("setParent: '" + owner_.name_ + "' cannot move to another scene");
            scene->adoptRoot(std::move(self));
            return;
        }
        np->adoptChild(std::move(self));
    } else {
        scene->adoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        // parent_ already points to the new parent, so these setters solve for local values under
        // it.
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = np ? np->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 3 gives local 2. Where the parent's scale is
        // almost zero, the world value is kept instead of dividing by it.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // Needed even if no local value changed: the new ancestors alter the world transform, and
    // localScale_ above was written without its setter.
    changed();
    owner_.refreshActiveInHierarchy(np ? np->activeInHierarchy_ : true);
}

size_t Transform::childCount() const {
    return owner_.children_.size();
}

Transform* Transform::child(size_t index) const {
    return index < owner_.children_.size() ? &owner_.children_[index]->transform_ : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    GameObject* o = owner_.findChild(path);
    return o ? &o->transform_ : nullptr;
}

Transform* Transform::root() {
    return &owner_.root()->transform_;
}

size_t Transform::siblingIndex() const {
    const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return i;
    return 0;
}

// Moves the object to the end of its parent's list; roots stay where they are.
void Transform::setAsLastSibling() {
    if (!owner_.parent_) return;
    auto& list = owner_.parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &owner_; });
    if (it == list.end() || it + 1 == list.end()) return;
    // The pointer is moved out before the erase, which would otherwise destroy the object.
    auto self = std::move(*it);
    list.erase(it);
    list.push_back(std::move(self));
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Tokens are cleared while the components still exist, so holders of a token see them as dead
// before the members are torn down.
GameObject::~GameObject() {
    bumpPhysicsInputEpoch();
    token_->alive = false;
    for (auto& c : components_)
        c->markDestroyed();
}

void GameObject::setTag(std::string_view tag) {
    tag_ = std::string(tag);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= Layers::kMaxLayers) {
        Log::error("setLayer: layer " + std::to_string(layer) + " out of range on '" + name_ + "'");
        return;
    }
    layer_ = layer;
    transformChanged(); // colliders re-read their filter at the next physics sync
}

void GameObject::setLayer(std::string_view layerName) {
    int l = Layers::layer(layerName);
    if (l < 0) {
        Log::error("setLayer: unknown layer '" + std::string(layerName) + "'");
        return;
    }
    setLayer(l);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes the effective state from the parent's and passes it down. Components hear of it only
// when this object's own state flips, and a component wakes before its first
// onActiveChanged(true). An object switched off itself stays inactive under an active parent.
void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changedState = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changedState) bumpActivationEpoch();
    // Snapshots: a waking component may add components or children here, which would move the
    // vectors under a range loop. Nothing is freed before the end of the frame.
    if (changedState) {
        std::vector<Component*> comps;
        comps.reserve(components_.size());
        for (auto& c : components_)
            comps.push_back(c.get());
        for (Component* c : comps) {
            // A hook of an earlier component in the snapshot may have destroyed this one.
            if (!c->lifeToken()->alive) continue;
            if (now && !c->awoken_) Runtime::wake(c);
            if (c->enabled()) c->onActiveChanged(now);
        }
    }
    std::vector<GameObject*> kids;
    kids.reserve(children_.size());
    for (auto& ch : children_)
        kids.push_back(ch.get());
    // Children that a hook has moved to another parent are skipped, since this object's state no
    // longer applies to them.
    for (GameObject* ch : kids)
        if (ch->parent_ == this) ch->refreshActiveInHierarchy(now);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

// Descends one name per step: "a/b" finds the first living child named a, then b among its
// children. There is no backtracking, so a second a that does hold b is not tried. An empty path
// gives this object itself.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->isDestroyed() && ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::attachComponent(std::unique_ptr<Component> c, uint8_t frameHooks) {
    Component* raw = c.get();
    // The owner is bound before the scene and Runtime learn of the component, so that gameObject()
    // works from then on.
    raw->bind(this);
    raw->frameHooks_ = frameHooks;
    if (raw->physicsInput_) carriesPhysics_ = true;
    components_.push_back(std::move(c));
    // A cached lookup may predate this component, so all of them are dropped.
    lookupCache_.clear();
    ++shapeVersion_; // a new body or collider changes what this object's colliders belong to
    reshapedBelow();
    if (scene_) scene_->registerComponent(raw);
    Runtime::componentAdded(raw);
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_)
        ch->setSceneRecursive(s);
}

void GameObject::markDestroyedRecursive() {
    bumpPhysicsInputEpoch();
    token_->alive = false;
    for (auto& c : components_)
        c->markDestroyed();
    for (auto& ch : children_)
        ch->markDestroyedRecursive();
}

// Marks the whole subtree dead at once but frees nothing here; the scene's queue takes the object.
// Null and already destroyed objects are ignored, so one object is not queued twice.
void GameObject::destroy(GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    obj->markDestroyedRecursive();
    if (obj->scene_) obj->scene_->queueDestroy(obj);
}

// Hands ownership to the caller, or null if `child` is not in the list. The object keeps its scene
// pointer and active state until it is placed again.
std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

// An index at or past the end appends. Cached world transforms and the active state are not
// updated here; setParent does both after adopting.
void GameObject::adoptChild(std::unique_ptr<GameObject> child, size_t index) {
    child->parent_ = this;
    child->reshapedBelow();
    child->setSceneRecursive(scene_);
    if (index >= children_.size())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + long(index), std::move(child));
}

namespace {
uint64_t g_transformEpoch = 0;
uint64_t g_physicsInputEpoch = 0;
// Counts open PhysicsWriteScope objects, so scopes may nest and the state ends with the last one.
int g_physicsWrites = 0;
} // namespace

uint64_t transformEpoch() {
    return g_transformEpoch;
}
uint64_t physicsInputEpoch() {
    return g_physicsInputEpoch;
}
void bumpPhysicsInputEpoch() {
    ++g_physicsInputEpoch;
}

namespace {
uint64_t g_activationEpoch = 0;
}
uint64_t activationEpoch() {
    return g_activationEpoch;
}
void bumpActivationEpoch() {
    ++g_activationEpoch;
}

PhysicsWriteScope::PhysicsWriteScope() {
    ++g_physicsWrites;
}
PhysicsWriteScope::~PhysicsWriteScope() {
    --g_physicsWrites;
}
bool PhysicsWriteScope::active() {
    return g_physicsWrites > 0;
}

// The global epoch rises once per call, however large the subtree. Outside a PhysicsWriteScope the
// change also counts as a reshape: shapeVersion_ rises on this object alone, chainShapeVersion_ on
// it and everything below. Inside a scope it is a plain move and both stay.
void GameObject::transformChanged() {
    ++g_transformEpoch;
    const bool reshaped = !g_physicsWrites;
    if (reshaped) ++shapeVersion_;
    transformChangedBelow(reshaped);
}

void GameObject::transformChangedBelow(bool reshaped) {
    // Only objects carrying physics raise this epoch, so moving a purely visual subtree leaves it
    // alone.
    if (carriesPhysics_) ++g_physicsInputEpoch;
    // Makes the cached matrix of this object stale; refreshWorld compares against this number.
    ++transformVersion_;
    if (reshaped) ++chainShapeVersion_;
    for (auto& ch : children_)
        ch->transformChangedBelow(reshaped);
}

// Tells the subtree that something at or above it was reshaped, without making cached world
// transforms stale.
void GameObject::reshapedBelow() {
    if (carriesPhysics_) ++g_physicsInputEpoch;
    ++chainShapeVersion_;
    for (auto& ch : children_)
        ch->reshapedBelow();
}

Vec2 GameObject::drawShiftInHierarchy() const {
    Vec2 sum{};
    for (const GameObject* o = this; o; o = o->parent_)
        sum += o->drawShift();
    return sum;
}

// Searches the open scenes in their list order and returns the first hit, so a name used in two
// scenes gives the one from the earlier scene.
GameObject* GameObject::find(std::string_view name) {
    for (auto& s : SceneManager::openScenes())
        if (GameObject* o = s->find(name)) return o;
    return nullptr;
}

} // namespace eng
