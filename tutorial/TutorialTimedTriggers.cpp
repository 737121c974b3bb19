/*
 * Polls instead of listening: Enter stores a starting value and Tick compares the present one with
 * it, moving on only when the limit is exceeded.
 */
#include "tutorial/TutorialTimedTriggers.h"

#include <cmath>

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void TutorialWaitStep::Enter() { start_ = Time::time(); }

void TutorialWaitStep::Tick() {
    if (Time::time() - start_ > seconds_) Next();
}

void TutorialMoveStep::Enter() {
    if (Transform* t = transform_.get()) start_ = t->position();
}

void TutorialMoveStep::Tick() {
    const Transform* t = transform_.get();
    // Compares squares to spare a root: distance 3 needs a squared length above 9.
    if (t && (t->position() - start_).sqrMagnitude() > distance_ * distance_) Next();
}

void TutorialLookStep::Enter() {
    if (Transform* t = transform_.get()) startYaw_ = t->localEulerAngles().y;
}

void TutorialLookStep::Tick() {
    const Transform* t = transform_.get();
    if (t && std::fabs(t->localEulerAngles().y - startYaw_) > degrees_) Next();
}
