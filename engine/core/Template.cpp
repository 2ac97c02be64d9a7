/*
 * Builds object trees from templates and looks templates up by name. Both builders create the root
 * without a parent, let the template fill it, place it in world space and attach it to the parent
 * last; a Runtime::Batch stays open until they return.
 */
#include "engine/core/Template.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <map>

namespace eng {

namespace {
// A function-local static exists from its first use, so templates can be registered during the
// static initialisation of other files.
std::map<std::string, const Template*>& registry() {
    static std::map<std::string, const Template*> r;
    return r;
}
} // namespace

GameObject* instantiateIn(Scene& scene, const Template* tmpl, Vec3 position, GameObject* parent) {
    if (!tmpl || !tmpl->build) {
        Log::error("instantiate: no template");
        return nullptr;
    }
    Runtime::Batch batch;
    GameObject* obj = scene.createObject(tmpl->name, nullptr);
    tmpl->build(*obj);
    // The template's own local rotation and scale stay; the copy is placed in world space.
    obj->transform().setPosition(position);
    if (parent) obj->transform().setParent(&parent->transform(), true);
    return obj;
}

GameObject* instantiate(const Template* tmpl, Vec3 position, float rotation, GameObject* parent) {
    Scene* scene = parent ? parent->scene() : SceneManager::activeScene();
    if (!scene) {
        Log::error("instantiate: no open scene for '" + (tmpl ? tmpl->name : std::string("?")) +
                   "'");
        return nullptr;
    }
    if (!tmpl || !tmpl->build) {
        Log::error("instantiate: no template");
        return nullptr;
    }
    Runtime::Batch batch;
    GameObject* obj = scene->createObject(tmpl->name, nullptr);
    tmpl->build(*obj);
    obj->transform().setPosition(position);
    // Adds to the rotation the template set: one built at 30 degrees and instantiated with 90 ends
    // at 120.
    obj->transform().setRotation(obj->transform().localRotation() + rotation);
    if (parent) obj->transform().setParent(&parent->transform(), true);
    return obj;
}

void Resources::add(const Template* tmpl) {
    // A later template of the same name replaces the earlier one; null is ignored.
    if (tmpl) registry()[tmpl->name] = tmpl;
}

const Template* Resources::load(const std::string& name) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        Log::error("Resources::load: no template named '" + name + "'");
        return nullptr;
    }
    return it->second;
}

bool Resources::has(const std::string& name) {
    return registry().count(name) > 0;
}

} // namespace eng
