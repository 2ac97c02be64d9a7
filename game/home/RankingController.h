// The result screen ("RankingBoard"): the stars won and the star total, the save after a run,
// the offer to pay the run's stars again for a rewarded video, and the online board opened over
// it with the run's mileage. Retry starts a new run with the same character; home goes back to
// the roster. Entered from the home screen (no run since), only the board and home are offered.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Label.h"

#include <cstdint>

class RankingController : public eng::Behaviour {
public:
    // Set in the scene.
    eng::Ref<eng::GameObject> retrybutton;
    eng::Ref<eng::GameObject> getstarobj;
    /// The reward offer; carries the RewardMovie.
    eng::Ref<eng::GameObject> rewardobj;
    // Found at creation: the labels of "GetStarText" and "TotalStarText".
    eng::Ref<eng::Label> getstartext;
    eng::Ref<eng::Label> totalstartext;

    /// Set-up: labels, what is offered, the board, the save.
    void awake() override;
    void update() override { checkRewardStatus(); }

    /// Once the video has paid: hides the offer, shows the new total and saves it.
    void checkRewardStatus();
    void onRetryPressed();
    void onHomePressed();
    void onRewardPressed();

    const char* typeName() const override { return "RankingController"; }

private:
    /// The star total the save file holds since this screen last saved.
    int32_t savedtotalstarcnt_ = 0;
};
