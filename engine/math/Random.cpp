/*
 * Produces repeatable pseudo-random numbers, points and rotations from four words of state.
 * NextUInt is the one step that advances the state, and the other draws all reach it through value
 * or Range, so extra draws shift everything after them. The sphere and circle methods redraw until
 * a point fits, so they use a varying number of steps.
 */
#include "engine/math/Random.h"

#include <cmath>

void Random::SetSeed(uint32_t seed) {
    // Spread the seed over the state with an LCG, as the state must not be all zero.
    s_[0] = seed;
    for (int i = 1; i < 4; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ (t ^ (t >> 8));
    return s_[3];
}

// 23 bits fit a float exactly, so the largest draw divides to exactly 1.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    if (minInclusive < maxExclusive) {
        // 64 bits hold spans that overflow int, such as INT_MIN to INT_MAX.
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % span));
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
    // Range(5, 2) has span 3 and yields 3, 4 or 5.
    return static_cast<int>(maxExclusive + 1 + static_cast<int64_t>(NextUInt() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 v = insideUnitSphere();
        const float m = v.magnitude();
        // Points close to the centre are redrawn, as dividing by a tiny length would magnify
        // rounding.
        if (m > 1e-3f) return v / m;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake).
    const float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}
