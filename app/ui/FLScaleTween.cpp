/*
 * Swings the object's scale between two values from an endless coroutine, with ScaleAt computing
 * each frame's scale from the time elapsed.
 */
#include "app/ui/FLScaleTween.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

Vector3 FLScaleTween::ScaleAt(const Vector3& from, const Vector3& to, float animatTime, float seconds) {
    // Avoids dividing by zero; the object then simply stays at the target scale.
    if (animatTime <= 0) return to;
    // With animatTime 0.5, 0.75 seconds gives 1.5, which folds back to 0.5; the eased value is 1 -
    // cos(45 degrees), about 0.29.
    const float phase = Mathf::PingPong(seconds / animatTime, 1.0f);
    const float eased = 1.0f - std::cos(phase * Mathf::PI * 0.5f);
    return Vector3::Lerp(from, to, eased);
}

void FLScaleTween::Start() { StartCoroutine(Run()); }

Routine FLScaleTween::Run() {
    co_await WaitForSeconds{delay};
    // Read after the delay, so scale changes made during it count.
    const Vector3 from = transform()->localScale();
    float elapsed = 0;
    for (;;) {
        co_await WaitForNextFrame{};
        elapsed += Time::deltaTime();
        transform()->SetLocalScale(ScaleAt(from, scaleSize, animatTime, elapsed));
    }
}
