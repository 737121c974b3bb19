#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Transform;

// A plain two-bone solve (upper arm/forearm/hand, thigh/shin/foot): turns `upper` and `lower` so
// that `end` reaches the goal, the middle joint bending towards `hint` (a world point; the
// present bend is kept when the hint lies on the line). A goal out of reach stretches the chain
// straight at it. Weights blend from the present pose (0) to the goal (1).
class TwoBoneIK {
public:
    static void Solve(Transform& upper, Transform& lower, Transform& end, const Vector3& goalPosition,
                      const Quaternion& goalRotation, const Vector3& hint, float positionWeight, float rotationWeight);
};
