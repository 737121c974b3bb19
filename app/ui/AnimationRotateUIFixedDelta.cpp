/*
 * Turns its object once per frame: Speed 1 at 60 frames a second makes 60 degrees a second.
 */
#include "app/ui/AnimationRotateUIFixedDelta.h"

#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

void AnimationRotateUIFixedDelta::Update() { transform()->Rotate(Vector3::back, Speed); }
