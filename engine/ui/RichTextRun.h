#pragma once
#include <string>

#include "engine/math/Color.h"

// One stretch of text drawn with one style; produced by RichText::Parse.
struct RichTextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color = Color::white;
    float size = 0.0f;  // font size in pixels
};
