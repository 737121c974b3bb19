#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Seedable xorshift128 generator. Instances are independent; the statics share one generator of the main thread.
class Random {
public:
    explicit Random(uint32_t seed = 0x6c078965u) { SetSeed(seed); }
    void SetSeed(uint32_t seed);

    uint32_t NextUInt();
    float value();                                   // [0, 1]
    int Range(int minInclusive, int maxExclusive);   // reversed bounds give (max, min]
    float Range(float minInclusive, float maxInclusive);
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    Quaternion rotation();

    static Random& Shared();
    static void InitState(uint32_t seed) { Shared().SetSeed(seed); }
    static float Value() { return Shared().value(); }
    static int RangeInt(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
    static float RangeFloat(float a, float b) { return Shared().Range(a, b); }

private:
    uint32_t s_[4];
};
