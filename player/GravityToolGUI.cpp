/*
 * Turns held buttons into steady movement and rotation of what the gravity tool holds. Pointer
 * handlers and rotate events only set flags, and FixedUpdate reads them every physics step. A
 * press released before the next step therefore does nothing.
 */
#include "player/GravityToolGUI.h"

#include "core/EventBus.h"
#include "core/tools/GravityTool.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void GravityToolGUI::OnEnable() {
    cwDown_ = EventBus::AddListener("RotateCWDown", [this](const EventArgs&) { RotateCW = true; }, this);
    cwUp_ = EventBus::AddListener("RotateCWUp", [this](const EventArgs&) { RotateCW = false; }, this);
    ccwDown_ = EventBus::AddListener("RotateCCWDown", [this](const EventArgs&) { RotateCCW = true; }, this);
    ccwUp_ = EventBus::AddListener("RotateCCWUp", [this](const EventArgs&) { RotateCCW = false; }, this);
}

void GravityToolGUI::OnDisable() {
    // A button held while the panel goes does not keep acting.
    Up = Down = Left = Right = false;
    RotateXPlus = RotateXMinus = RotateYPlus = RotateYMinus = false;
    RotateCW = RotateCCW = false;
    cwDown_.Reset();
    cwUp_.Reset();
    ccwDown_.Reset();
    ccwUp_.Reset();
}

// An assigned GravityToolControl wins over the shared instance.
void GravityToolGUI::FixedUpdate() {
    ::GravityTool* tool = GravityToolControl ? GravityToolControl : ::GravityTool::Instance();
    const Transform* camera = Camera.get();
    if (!tool) return;
    const float dt = Time::fixedDeltaTime();
    // Scaling by the step length makes speed independent of the step rate: at 0.02 s the defaults
    // give 0.02 units and 0.1 degrees per step.
    const float move = dt * MoveSpeed, turn = dt * RotateSpeed;
    const Vector3 right = camera ? camera->right() : Vector3::right;
    const Vector3 forward = camera ? camera->forward() : Vector3::forward;
    // Up and down follow the world axis, left and right the camera. Buttons are tested
    // independently, so several can act in one step.
    if (Up) tool->MoveLifted(Vector3::up * move);
    if (Down) tool->MoveLifted(Vector3::down * move);
    if (Left) tool->MoveLifted(-right * move);
    if (Right) tool->MoveLifted(right * move);
    if (RotateXPlus) tool->ApplyForce(right, turn);
    if (RotateXMinus) tool->ApplyForce(right, -turn);
    if (RotateYPlus) tool->ApplyForce(Vector3::up, turn);
    if (RotateYMinus) tool->ApplyForce(Vector3::up, -turn);
    if (RotateCW) tool->ApplyForce(forward, -turn);
    if (RotateCCW) tool->ApplyForce(forward, turn);
}
