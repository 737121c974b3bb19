#pragma once

// Where text sits in its rectangle, and where a layout group gathers its children.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 left / lower, 0.5 centre, 1 right / upper.
inline float TextAnchorX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
inline float TextAnchorY(TextAnchor a) { return 1.0f - float(int(a) / 3) * 0.5f; }
