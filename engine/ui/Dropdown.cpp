/*
 * Keeps the chosen index inside the option list. Changes to the list adjust it silently, while Set
 * clamps the requested index and can notify.
 */
#include "engine/ui/Dropdown.h"

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    ClampValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back(OptionData{t, nullptr});
    ClampValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = -1;
    expanded_ = false;
}

// The first options to arrive move the value from -1 to 0.
void Dropdown::ClampValue() {
    if (options_.empty()) value_ = -1;
    else if (value_ < 0) value_ = 0;
    else if (value_ >= int(options_.size())) value_ = int(options_.size()) - 1;
}

void Dropdown::Set(int v, bool notify) {
    if (options_.empty()) return;
    if (v < 0) v = 0;
    if (v >= int(options_.size())) v = int(options_.size()) - 1;
    // Compared after clamping: with 3 options and value 2, a request for 7 becomes 2 and raises no
    // event.
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

std::string Dropdown::captionText() const {
    if (value_ < 0 || value_ >= int(options_.size())) return {};
    return options_[size_t(value_)].text;
}

void Dropdown::Show() {
    if (!options_.empty()) expanded_ = true;
}
