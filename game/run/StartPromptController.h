// The start prompt of a new run's first map: play starts only after a double jump and an attack,
// so until then the display says so, with a bubble above each play button (and, on desktops, the
// keys) that takes a tick once its step is done. It goes when play starts.
#pragma once

#include "engine/core/Component.h"

class PartyController;

class StartPromptController : public eng::Behaviour {
public:
    const char* typeName() const override { return "StartPromptController"; }

    // Set in the scene.
    eng::Ref<eng::GameObject> startprompt;
    eng::Ref<eng::GameObject> jumpdone;
    eng::Ref<eng::GameObject> attackdone;

    /// Finds the party.
    void awake() override;
    /// Shows the prompt while the run waits for play, with the steps done so far.
    void update() override;

private:
    eng::Ref<PartyController> party_;
};
