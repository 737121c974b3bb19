#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class Sprite;

// A choice of one option from a list. value is the chosen index (0 when there are options,
// clamped into range; -1 only while the list is empty). onValueChanged runs whenever value
// changes, from the list or from code; SetValueWithoutNotify does not notify.
class Dropdown final : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    UiEvent<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    // Replaces the options; the value is clamped into the new range without notifying.
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // The chosen option's text ("" without options).
    std::string captionText() const;

    // The open list the front end draws below the widget.
    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }

    void OnDisable() override { Hide(); }

private:
    void Set(int v, bool notify);
    void ClampValue();

    std::vector<OptionData> options_;
    int value_ = -1;
    bool expanded_ = false;
};
