/*
 * Holds three independent behaviours: buoyancy against a water height, a constant downward push,
 * and a slider that sets another component's force. The two pushes act in the physics step, while
 * the slider acts only when its value changes.
 */
#include "blocks/forces/FloatForce.h"

#include <cmath>
#include <string>

#include "blocks/forces/PushForward.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/world/WaterLevel.h"
#include "engine/math/FloatText.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"

void FloatForce::Start() {
    const WaterLevel* water = WaterLevel::Find();
    if (!water) {
        // Without water the component switches itself off, so the physics step never works with
        // the default height 0.
        SetEnabled(false);
        return;
    }
    // Read once, so a later change of the water's height is not followed.
    waterHeight_ = water->height();
}

void FloatForce::FixedUpdate() {
    const Vector3 p = transform()->position();
    if (!(waterHeight_ > p.y - voxelHalfHeight)) return;
    // With water at 10 and half height 0.25, y = 10 gives 0.5 and y = 9.75 or lower gives 1.
    const float effect = Mathf::Clamp01((waterHeight_ - p.y) / (2.0f * voxelHalfHeight) + 0.5f);
    const ::MultiBlock* item = MultiBlock.get();
    const Root* root = item ? item->Root.get() : nullptr;
    Rigidbody* body = root ? root->Rigidbody.get() : nullptr;
    if (!body) return;
    const Vector3 force = -body->GetPointVelocity(p) * DAMPFER * body->mass() + Vector3::up * Force * std::sqrt(effect);
    body->AddForceAtPosition(force, p);
}

void PushDown::Start() { body_ = GetComponent<Rigidbody>(); }

void PushDown::FixedUpdate() {
    if (Rigidbody* body = body_.get()) body->AddForce(transform()->up() * -DownForce);
}

void PushForwardControl::Start() {
    if (::Slider* s = Slider.get()) sliderSub_ = s->onValueChanged.Subscribe([this](float v) { OnValueChanged(v); });
}

// The handler captures this, so the subscription must end with the component.
void PushForwardControl::OnDestroy() { sliderSub_.Reset(); }

void PushForwardControl::OnValueChanged(float value) {
    // Linear and unclamped: with the defaults, 0.5 gives 3.5.
    if (::PushForward* push = PushForward.get()) push->Force = MinForce + (MaxForce - MinForce) * value;
    Debug::Log("value: " + FloatText::General(value));
}
