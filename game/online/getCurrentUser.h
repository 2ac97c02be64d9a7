// A label that names the logged-in user ("CurrentUser:" + name, or "CurrentUser: nothing"),
// refreshed every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/net/BackendClient.h"

#include <optional>

class getCurrentUser : public eng::Behaviour {
public:
    /// The object whose label shows the user; set in the scene.
    eng::Ref<eng::GameObject> CurrentUser_Text;
    std::optional<eng::net::User> currentUser;

    void update() override;

    const char* typeName() const override { return "getCurrentUser"; }
};
