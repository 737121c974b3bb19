/*
 * Turns its object by frame time: 300 degrees a second over 0.02 seconds makes 6.
 */
#include "app/ui/FLRotate.h"

#include "engine/math/Vector3.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void FLRotate::Update() { transform()->Rotate(Vector3::back, rotateSpeed * Time::deltaTime()); }
