#pragma once

// The four limbs an Animator's inverse kinematics can pull towards a goal.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
