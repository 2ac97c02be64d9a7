// The home screen's privacy-policy button: opens the policy page in the browser.
#pragma once

#include "engine/core/Component.h"

#include <string>

class PrivacyPolicyButtonContoller : public eng::Behaviour {
public:
    /// The policy page; set in the scene. Empty: the button does nothing.
    std::string url;

    void onPressed();

    const char* typeName() const override { return "PrivacyPolicyButtonContoller"; }
};
