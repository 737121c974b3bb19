#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GravityTool;

// The gravity tool's panel of hold-to-act buttons: every physics step the held buttons move and
// turn what the tool holds. The build interface's rotate buttons turn it about the view while held.
class GravityToolGUI : public Behaviour {
public:
    ::GravityTool* GravityToolControl = nullptr;  // set by the scene composition
    Ref<Transform> Camera;
    float MoveSpeed = 1;    // units per second
    float RotateSpeed = 5;  // degrees per second
    bool Up = false, Down = false, Left = false, Right = false;
    bool RotateXPlus = false, RotateXMinus = false, RotateYPlus = false, RotateYMinus = false;
    bool RotateCW = false, RotateCCW = false;

    void UpPointerDown() { Up = true; }
    void UpPointerUp() { Up = false; }
    void DownPointDown() { Down = true; }
    void DownPointerUp() { Down = false; }
    void LeftPointerDown() { Left = true; }
    void LeftPointerUp() { Left = false; }
    void RightPointerDown() { Right = true; }
    void RightPointerUp() { Right = false; }
    void RotateXPlusPointerDown() { RotateXPlus = true; }
    void RotateXPlusPointerUp() { RotateXPlus = false; }
    void RotateXMinusPointerDown() { RotateXMinus = true; }
    void RotateXMinusPointerUp() { RotateXMinus = false; }
    void RotateYPlusPointerDown() { RotateYPlus = true; }
    void RotateYPlusPointerUp() { RotateYPlus = false; }
    void RotateYMinusPointerDown() { RotateYMinus = true; }
    void RotateYMinusPointerUp() { RotateYMinus = false; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    Subscription cwDown_, cwUp_, ccwDown_, ccwUp_;
};
