#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

// Axis-aligned 2D rectangle by its minimum corner and size. Pixel and viewport rectangles use a
// bottom-left origin (y grows upwards), like textures and screen points.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Half-open on the maximum edges, so neighbouring rectangles never both contain a point.
    constexpr bool Contains(const Vector2& p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    bool operator==(const Rect& o) const {
        return Mathf::Abs(x - o.x) < 1e-5f && Mathf::Abs(y - o.y) < 1e-5f && Mathf::Abs(width - o.width) < 1e-5f &&
               Mathf::Abs(height - o.height) < 1e-5f;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};
