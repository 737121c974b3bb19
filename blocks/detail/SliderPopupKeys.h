#pragma once

#include <string>

class Component;
class Slider;

namespace detail {

// The keys of a shown slider popup, one action a frame: Q closes (returns true), else Z lowers the
// slider by 1, else X raises it by 1 (through the slider: clamped, and its handler runs).
bool SliderPopupKeys(Slider* slider);

// The GUID text of the item a device belongs to (the nearest item at or above it), or "".
std::string ItemGuidText(const Component& device);

}  // namespace detail
