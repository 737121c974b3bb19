#pragma once

#include <string>
#include <utility>
#include <vector>

// A text-keyed dictionary in its enumeration order, as saves write it ([{"Key":..,"Value":..}]).
template <class V>
using SaveDictionary = std::vector<std::pair<std::string, V>>;
