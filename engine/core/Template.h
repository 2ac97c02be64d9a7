// Templates (prefabs): named factories that build a fresh copy of an object hierarchy, and the
// resource registry that finds a template by name at run time.
#pragma once

#include "engine/core/GameObject.h"

#include <functional>
#include <string>

namespace eng {

class Scene;

struct Template {
    std::string name;
    /// Fills `root` (already named after the template and placed in its scene): adds components
    /// and children. Runs inside a creation batch; awake comes after it returns.
    std::function<void(GameObject& root)> build;
};

/// Builds a copy of `tmpl` at world position `position` with world rotation `rotation` (degrees),
/// as a child of `parent` (keeping that world position) or as a root of the active scene.
/// Returns nullptr, with a log line, when there is no template or no open scene.
GameObject* instantiate(const Template* tmpl, Vec3 position, float rotation = 0,
                        GameObject* parent = nullptr);
/// Builds a copy of `tmpl` as a root of `scene` at the origin (scene builders).
GameObject* instantiateIn(Scene& scene, const Template* tmpl, Vec3 position = {},
                          GameObject* parent = nullptr);

class Resources {
public:
    /// Registers a template under its name; the template must outlive every lookup.
    static void add(const Template* tmpl);
    /// The template of that name, or nullptr with an error line.
    static const Template* load(const std::string& name);
    static bool has(const std::string& name);
};

} // namespace eng
