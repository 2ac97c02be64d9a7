// Scenes and the scene manager. A scene is a named factory: its builder creates the objects and
// wires the references between them. Loads, additive loads and unloads are requests that the
// frame loop applies at the end of the frame.
#pragma once

#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Component;
class PhysicsWorld;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    /// Creates an empty object, as a root of this scene or as the last child of `parent`.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// First object of that name, depth first; only active ones unless asked.
    GameObject* find(std::string_view name, bool includeInactive = false) const;
    /// Visits every object depth first in child order (inactive ones too) until `fn` returns false.
    void forEachObject(const std::function<bool(GameObject&)>& fn) const;

    PhysicsWorld& physics();

    // Engine internals.
    std::vector<Component*>& registry() { return registry_; }
    /// The registry's components that have the frame hook `hook` (one Component::Hook bit), in
    /// registry order: a frame pass visits only those.
    std::vector<Component*>& hooked(uint8_t hook);
    void registerComponent(Component* c);
    void adoptRoot(std::unique_ptr<GameObject> obj, size_t index = SIZE_MAX);
    std::unique_ptr<GameObject> detachRoot(GameObject* obj);
    void queueDestroy(GameObject* obj) { destroyQueue_.push_back(obj); }
    /// Removes objects destroyed during the frame; calls their onDestroy.
    void flushDestroyed();
    /// Destroys everything (scene close).
    void clear();

private:
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> registry_;
    std::vector<Component*> hooked_[4]; // by hook bit
    std::vector<GameObject*> destroyQueue_;
    std::unique_ptr<PhysicsWorld> physics_;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void registerScene(const std::string& name, Builder builder);
    static bool hasScene(const std::string& name);

    /// Replaces every open scene with `name` at the end of this frame.
    static void load(const std::string& name);
    /// Opens `name` on top of the open scenes at the end of this frame.
    static void loadAdditive(const std::string& name);
    /// Closes the additive scene `name` at the end of this frame.
    static void unloadAsync(const std::string& name);

    /// The scene loaded last without `loadAdditive` (new objects go there).
    static Scene* activeScene();
    static const std::vector<std::unique_ptr<Scene>>& openScenes();
    static Scene* findScene(const std::string& name);

    // Frame loop.
    static bool hasPendingRequests();
    static void applyPending();
    /// Opens a scene at once (start-up and tests); equivalent to load + applyPending.
    static void loadNow(const std::string& name);
    static void closeAll();
};

} // namespace eng
