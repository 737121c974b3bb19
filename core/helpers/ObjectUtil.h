#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"

class GameObject;

class ObjectUtil {
public:
    // The object itself, then every descendant, hidden ones included, depth first in child order.
    // Nothing for no object.
    static void ForEachInHierarchy(GameObject* root, const std::function<void(GameObject*)>& action);
    // "RGBA(r, g, b, a)" with three decimals each; `decimalSeparator` stands in for the culture
    // ('.' is the invariant culture the item hash uses).
    static std::string ColorToText(const Color& color, char decimalSeparator = '.');
};
