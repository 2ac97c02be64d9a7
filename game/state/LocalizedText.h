// Keeps one text of its object (a label, an input field's placeholder or a world text) in the
// player's language. It writes only over what it wrote itself: a behaviour that has since put
// its own words in the label keeps them, and refreshes them itself when the language changes.
#pragma once

#include "engine/core/Component.h"
#include "game/state/GlobalController.h"

#include <string>

class LocalizedText : public eng::Behaviour {
public:
    /// The text's Japanese words: its key in the text table.
    std::string key;

    /// Shows the text in the player's language now.
    void apply();

    void update() override;
    void onActiveChanged(bool active) override;
    const char* typeName() const override { return "LocalizedText"; }

private:
    std::string* target();
    int applied_ = -1; // the LANG last shown, -1 before the first
    std::string shown_;
};
