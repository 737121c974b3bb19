/*
 * Holds a sign's saved text and two colours, both initially all zero.
 */
#pragma once

#include <string>

#include "engine/math/Color.h"

struct SignSave {
    std::string Text;
    Color TextColor{0, 0, 0, 0};
    Color BackColor{0, 0, 0, 0};
};
