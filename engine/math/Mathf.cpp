/*
 * Holds the longer scalar helpers: one step of a damped spring, and rounding to powers of two.
 */
#include "engine/math/Mathf.h"

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Keeps the division below away from zero.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of exp(-x).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float original = target;
    const float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    // Speed is limited by pulling the target closer, which is why the original is kept.
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}

int Mathf::NextPowerOfTwo(int v) {
    if (v <= 1) return 1;
    unsigned u = static_cast<unsigned>(v - 1);
    // Copies the top bit into all lower ones: 5 gives 4, then 7, then 8. Subtracting 1 first keeps
    // 8 at 8.
    u |= u >> 1; u |= u >> 2; u |= u >> 4; u |= u >> 8; u |= u >> 16;
    return static_cast<int>(u + 1);
}

int Mathf::ClosestPowerOfTwo(int v) {
    if (v <= 1) return 1;
    const int next = NextPowerOfTwo(v);
    const int prev = next >> 1;
    // Ties go up: 6 gives 8.
    return (v - prev) < (next - v) ? prev : next;
}
