/*
 * Moves an object to and fro with two coroutines that share fraction_ and start each other at the
 * ends of the path, so one runs at a time. Bodies that enter the trigger become children and ride
 * along.
 */
#include "blocks/forces/MovingPlatform.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

Routine Forward(MovingPlatform& self);

Routine Backward(MovingPlatform& self) {
    for (;;) {
        if (self.fraction_ <= 0) break;
        // Clamping lands exactly on 0, which ends the loop on the next frame. At moveSpeed 0.25
        // one way takes about 4 seconds.
        self.fraction_ = Mathf::Clamp01(self.fraction_ - self.moveSpeed * Time::deltaTime());
        // Computed from the start point rather than added up, so rounding errors do not build up.
        if (Transform* t = self.moveObject.get()) t->SetPosition(self.start_ + self.endPos * self.fraction_);
        co_await WaitForNextFrame{};
    }
    self.StartCoroutine(Forward(self));
}

Routine Forward(MovingPlatform& self) {
    for (;;) {
        if (self.fraction_ >= 1) break;
        self.fraction_ = Mathf::Clamp01(self.fraction_ + self.moveSpeed * Time::deltaTime());
        if (Transform* t = self.moveObject.get()) t->SetPosition(self.start_ + self.endPos * self.fraction_);
        co_await WaitForNextFrame{};
    }
    self.StartCoroutine(Backward(self));
}

void MovingPlatform::Start() {
    if (!moveObject) moveObject = transform();
    start_ = moveObject->position();
    StartCoroutine(Forward(*this));
}

void MovingPlatform::OnTriggerEnter(Collider& other) { other.transform()->SetParent(transform(), true); }

void MovingPlatform::OnTriggerExit(Collider& other) {
    // Only a current child is released; an object that has since gained another parent keeps it.
    if (other.transform()->parent() == transform()) other.transform()->SetParent(nullptr, true);
}
