/*
 * Turns its object in steps from an endless coroutine; by default eight steps make a full turn.
 */
#include "app/ui/FLRotateSkip.h"

#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

void FLRotateSkip::Start() { StartCoroutine(Tick()); }

Routine FLRotateSkip::Tick() {
    for (;;) {
        co_await WaitForSeconds{skipTime};
        transform()->Rotate(Vector3::back, skipAngle);
    }
}
