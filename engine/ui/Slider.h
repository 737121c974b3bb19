#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// A value between minValue and maxValue, dragged along the widget. onValueChanged runs whenever
// the value changes, also when code sets it or a new range moves it; SetValueWithoutNotify does
// not notify. With wholeNumbers the value is rounded (halves to even).
class Slider final : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
};
