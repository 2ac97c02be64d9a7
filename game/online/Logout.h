// The logged-in scene ("LogOut"): names the logged-in user in the log and offers the log-out.
#pragma once

#include "engine/core/Component.h"
#include "engine/net/BackendClient.h"

#include <optional>

class Logout : public eng::Behaviour {
public:
    /// The backend's current user, taken on the first frame.
    std::optional<eng::net::User> currentUser;

    void start() override;
    /// The log-out button: on success the scene "Loginsignin" opens.
    void Logout_user();

    const char* typeName() const override { return "Logout"; }
};
