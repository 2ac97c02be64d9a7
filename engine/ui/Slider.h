// A bar that shows a value between a minimum and a maximum (the mileage bar, the magical
// gauge). The value is always held within the range: setting it, or moving the range, clamps
// it. The fill element stretches from the left edge to the value; an interactive slider also
// follows the pointer.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <vector>

namespace eng {

class Slider : public Component {
public:
    const char* typeName() const override { return "Slider"; }

    /// Stretched to the value: its anchors become (0, 0) .. (value, 1).
    Ref<RectTransform> fillRect;
    /// Placed at the value: its anchors become (value, 0) .. (value, 1).
    Ref<RectTransform> handleRect;
    /// Whether presses and drags move the value (display bars leave this off).
    bool interactable = false;
    /// Round every value to a whole number.
    bool wholeNumbers = false;
    std::vector<std::function<void(float)>> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    /// The value's place in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    void setMinValue(float v);
    void setMaxValue(float v);
    /// Clamps `v` into the range; handlers run when the held value changes.
    void setValue(float v);
    void setNormalizedValue(float t);

    void awake() override { refresh(); }
    void start() override { refresh(); }
    /// Sets the value from a canvas point over the slider (UI system).
    void dragTo(Vec2 canvasPoint);

private:
    void apply(float v, bool notify);
    void refresh();
    float min_ = 0, max_ = 1, value_ = 0;
};

} // namespace eng
