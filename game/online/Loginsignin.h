// The account form (scene "Loginsignin"): sign up or log in with a user name and a password;
// the message line tells how it went, with the service's own words after the prefix.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/InputField.h"

class Loginsignin : public eng::Behaviour {
public:
    // Set in the scene.
    eng::Ref<eng::InputField> UserName;
    eng::Ref<eng::InputField> PassWord;
    /// The object whose label shows the messages.
    eng::Ref<eng::GameObject> Debug_Text;

    /// The log-in button: on success the scene "LogOut" opens.
    void Login();
    /// The sign-up button: the scene stays.
    void Signin();

    const char* typeName() const override { return "Loginsignin"; }

private:
    void showMessage(const std::string& text);
};
