// Content modules register themselves: each file that defines templates or scenes declares a
// module with PARTYLINE_CONTENT_MODULE, and boot runs every module once, in `order` (then name)
// order. Templates and scenes are then found by name (eng::Resources, eng::SceneManager), so one
// part of the content never needs to link against another.
//
// Orders: 100 registry and shared art, 200 characters and attack objects, 300 world (maps, floors,
// enemies, pickups, backgrounds), 400 user interface pieces, 500 scenes.
#pragma once

namespace content {

using ModuleFn = void (*)();

/// Adds a module; called from static initialisers only (see the macro).
bool addModule(const char* name, int order, ModuleFn fn);
/// Runs every module once, in order. Later calls do nothing.
void registerAllModules();
/// Names of the registered modules, in run order (diagnostics and tests).
const char* const* moduleNames(int* count);

} // namespace content

#define PARTYLINE_CONTENT_MODULE(ident, order)                                                     \
    static void ident##_registerContent();                                                         \
    [[maybe_unused]] static const bool ident##_moduleAdded =                                       \
        ::content::addModule(#ident, order, &ident##_registerContent);                             \
    static void ident##_registerContent()
