/*
 * Keeps each scene's tree of owned objects with flat lists of their components, and manages which
 * scenes are open. Removal and scene changes are both deferred: destroyed objects wait in a queue
 * for flushDestroyed, and load or unload requests wait for applyPending. Runtime::endOfFrame runs
 * the two in that order, so a frame's code does not lose its objects or its scene halfway through.
 */
#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <map>

namespace eng {

// ---------------------------------------------------------------------------------------------
// Scene

Scene::Scene(std::string name)
    : name_(std::move(name)), physics_(std::make_unique<PhysicsWorld>()) {}

// Clearing here, in the body, lets onDestroy handlers still reach physics(): members are released
// only after the body ends.
Scene::~Scene() {
    clear();
}

PhysicsWorld& Scene::physics() {
    return *physics_;
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        if (parent->scene_ != this) Log::error("createObject: parent belongs to another scene");
        parent->adoptChild(std::move(obj));
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        adoptRoot(std::move(obj));
    }
    return raw;
}

// Takes ownership and moves the whole subtree to this scene. An index at or past the end appends.
void Scene::adoptRoot(std::unique_ptr<GameObject> obj, size_t index) {
    obj->parent_ = nullptr;
    obj->reshapedBelow();
    obj->setSceneRecursive(this);
    if (index >= roots_.size())
        roots_.push_back(std::move(obj));
    else
        roots_.insert(roots_.begin() + long(index), std::move(obj));
}

// Hands ownership to the caller, so dropping the result frees the object. Returns null when obj is
// not a root of this scene.
std::unique_ptr<GameObject> Scene::detachRoot(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

namespace {
// Depth first, each object before its children: with roots A and X, where A also has a child X,
// the child is found. Skipping a destroyed or inactive object skips everything below it too.
GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name,
                   bool includeInactive) {
    for (auto& o : list) {
        if (o->isDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (o->name() == name) return o.get();
        if (GameObject* f = findIn(o->children(), name, includeInactive)) return f;
    }
    return nullptr;
}

// False from fn ends the whole walk, not just the current branch. The size is read again on each
// turn because fn may add objects to the list being walked.
bool visit(const std::vector<std::unique_ptr<GameObject>>& list,
           const std::function<bool(GameObject&)>& fn) {
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject& o = *list[i];
        if (o.isDestroyed()) continue;
        if (!fn(o)) return false;
        if (!visit(o.children(), fn)) return false;
    }
    return true;
}

void notifyDestroy(GameObject& o) {
    for (auto& c : o.components())
        Runtime::notifyDestroy(c.get());
    for (size_t i = 0; i < o.children().size(); ++i)
        notifyDestroy(*o.children()[i]);
}
} // namespace

GameObject* Scene::find(std::string_view name, bool includeInactive) const {
    return findIn(roots_, name, includeInactive);
}

void Scene::forEachObject(const std::function<bool(GameObject&)>& fn) const {
    visit(roots_, fn);
}

namespace {
// Any value other than the first three falls through to 3, the late update list.
int hookIndex(uint8_t hook) {
    return hook == Component::kUpdateHook        ? 0
           : hook == Component::kFixedUpdateHook ? 1
           : hook == Component::kAnimationHook   ? 2
                                                 : 3;
}
} // namespace

std::vector<Component*>& Scene::hooked(uint8_t hook) {
    return hooked_[hookIndex(hook)];
}

// The hooks are read once, here. A component with both update and late update goes into lists 0
// and 3, and each list keeps registration order.
void Scene::registerComponent(Component* c) {
    registry_.push_back(c);
    for (uint8_t hook : {Component::kUpdateHook, Component::kFixedUpdateHook,
                         Component::kAnimationHook, Component::kLateUpdateHook})
        if (c->frameHooks() & hook) hooked_[hookIndex(hook)].push_back(c);
}

// An onDestroy handler may destroy further objects; those land in the emptied queue and are
// handled by another pass. After 64 passes the rest stays queued for the next call.
void Scene::flushDestroyed() {
    int guard = 0;
    while (!destroyQueue_.empty() && guard++ < 64) {
        std::vector<GameObject*> list;
        list.swap(destroyQueue_);
        // Objects created under or moved below a destroyed object after it was destroyed go with
        // it: they are marked now, so that none of their components stays registered to be
        // called once their memory is gone.
        for (GameObject* o : list)
            o->markDestroyedRecursive();
        for (GameObject* o : list)
            notifyDestroy(*o);
        // The lists must drop dead components before the objects are freed, since this test reads
        // the token through the component itself.
        auto gone = [](Component* c) { return !c->lifeToken()->alive; };
        std::erase_if(registry_, gone);
        for (auto& list : hooked_)
            std::erase_if(list, gone);
        for (GameObject* o : list) {
            // A descendant of another destroyed object goes with that object.
            bool ancestorDead = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->isDestroyed()) ancestorDead = true;
            // With a child queued before its parent, the child is skipped here and released when
            // the parent's turn comes.
            if (ancestorDead) continue;
            if (o->parent_)
                o->parent_->detachChild(o).reset();
            else
                detachRoot(o).reset();
        }
    }
}

// All roots are marked before the first handler runs, so handlers see the old objects as destroyed
// whatever the order. The raw pointer lists are emptied before roots_ frees what they point to.
void Scene::clear() {
    for (auto& r : roots_)
        r->markDestroyedRecursive();
    for (size_t i = 0; i < roots_.size(); ++i)
        notifyDestroy(*roots_[i]);
    registry_.clear();
    for (auto& list : hooked_)
        list.clear();
    destroyQueue_.clear();
    roots_.clear();
}

// ---------------------------------------------------------------------------------------------
// SceneManager

namespace {
enum class OpKind { Load, Additive, Unload };
struct Op {
    OpKind kind;
    std::string name;
};
// `open` owns the scenes; `active` only points at one of them and must be reset whenever that
// scene is removed.
struct ManagerState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> open;
    Scene* active = nullptr;
    std::vector<Op> ops;
};
ManagerState& sm() {
    static ManagerState s;
    return s;
}

// Only empties the scene. The caller removes it from `open` afterwards, so it is still listed
// while its onDestroy handlers run.
void closeScene(std::unique_ptr<Scene>& s) {
    s->clear();
}

// The scene is listed before it is built, so its builder can already find it by name. The returned
// pointer survives growth of `open`, which holds the scenes by unique_ptr.
Scene* openScene(const std::string& name) {
    auto& st = sm();
    auto it = st.builders.find(name);
    if (it == st.builders.end()) {
        Log::error("SceneManager: no scene named '" + name + "'");
        return nullptr;
    }
    st.open.push_back(std::make_unique<Scene>(name));
    Scene* s = st.open.back().get();
    Log::info("scene: " + name);
    return s;
}

// The batch holds back awake until the builder has returned and the whole scene exists. The name
// must be registered, as operator[] would otherwise insert an empty builder; openScene has checked
// that.
void build(Scene* s) {
    Runtime::Batch batch;
    sm().builders[s->name()](*s);
}
} // namespace

void SceneManager::registerScene(const std::string& name, Builder builder) {
    sm().builders[name] = std::move(builder);
}

bool SceneManager::hasScene(const std::string& name) {
    return sm().builders.count(name) > 0;
}

// Like the two requests below, this only queues; the calling code keeps its scene until
// applyPending.
void SceneManager::load(const std::string& name) {
    sm().ops.push_back({OpKind::Load, name});
}
void SceneManager::loadAdditive(const std::string& name) {
    sm().ops.push_back({OpKind::Additive, name});
}
void SceneManager::unloadAsync(const std::string& name) {
    sm().ops.push_back({OpKind::Unload, name});
}

Scene* SceneManager::activeScene() {
    return sm().active;
}
const std::vector<std::unique_ptr<Scene>>& SceneManager::openScenes() {
    return sm().open;
}

Scene* SceneManager::findScene(const std::string& name) {
    for (auto& s : sm().open)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool SceneManager::hasPendingRequests() {
    return !sm().ops.empty();
}

// Requests made while others are being applied, say by a builder, wait for the next round. The
// limit of 16 rounds stops scenes that keep loading each other from looping forever; what remains
// stays queued.
void SceneManager::applyPending() {
    auto& st = sm();
    int guard = 0;
    while (!st.ops.empty() && guard++ < 16) {
        std::vector<Op> ops;
        ops.swap(st.ops);
        for (auto& op : ops) {
            switch (op.kind) {
            case OpKind::Load: {
                // Checked before anything is closed, so an unknown name leaves the open scenes as
                // they were.
                if (!st.builders.count(op.name)) {
                    Log::error("SceneManager: no scene named '" + op.name + "'");
                    break;
                }
                for (auto& s : st.open)
                    closeScene(s);
                st.open.clear();
                st.active = nullptr;
                if (Scene* s = openScene(op.name)) {
                    // Set before building, so that the builder and awake see the new scene as
                    // active.
                    st.active = s;
                    build(s);
                }
                break;
            }
            case OpKind::Additive: {
                // A name that is already open gets a second scene; findScene and unload then pick
                // the one opened first.
                Scene* s = openScene(op.name);
                if (!s) break;
                if (!st.active) st.active = s;
                build(s);
                break;
            }
            case OpKind::Unload: {
                auto it = std::find_if(st.open.begin(), st.open.end(),
                                       [&](auto& s) { return s->name() == op.name; });
                if (it == st.open.end()) {
                    Log::warning("SceneManager: unload of '" + op.name + "', which is not open");
                    break;
                }
                // Read before the erase frees the scene. With A and B open and A active, unloading
                // A makes B active.
                bool wasActive = it->get() == st.active;
                closeScene(*it);
                st.open.erase(it);
                if (wasActive) st.active = st.open.empty() ? nullptr : st.open.front().get();
                break;
            }
            }
        }
    }
}

// Applies earlier requests too, in order: a queued additive B is opened first, then closed again
// by this load.
void SceneManager::loadNow(const std::string& name) {
    load(name);
    applyPending();
}

// The queue is cleared last, which also drops requests made by onDestroy handlers. Builders stay
// registered, so scenes can be loaded again.
void SceneManager::closeAll() {
    auto& st = sm();
    for (auto& s : st.open)
        closeScene(s);
    st.open.clear();
    st.active = nullptr;
    st.ops.clear();
}

} // namespace eng
