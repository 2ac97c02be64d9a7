// The run's total mileage on the label of its own object.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Label;
}

class MileageTextController : public eng::Behaviour {
public:
    const char* typeName() const override { return "MileageTextController"; }

    /// The label on the same object, found at creation.
    eng::Ref<eng::Label> mileagetext;

    void awake() override;
    void update() override;

    void setMileageText();
};
