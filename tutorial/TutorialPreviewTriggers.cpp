/*
 * Turns the build preview's events and taps on the overlay into moves of the tutorial, forward
 * with Next or back with Back. Entering a preview trigger finds its Root first and then lets the
 * subclass subscribe; the handlers measure the preview against Target() in that Root's space. The
 * rotate step differs: its handlers record what the preview does, and Tick decides when it is
 * done.
 */
#include "tutorial/TutorialPreviewTriggers.h"

#include <cstdio>

#include "core/Root.h"
#include "core/events/PreviewPositionArgs.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchControl.h"
#include "tutorial/TutorialLists.h"

namespace {
std::string Text(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}
}  // namespace

namespace TutorialPreview {
// Measuring in local space keeps the result valid while the Root moves or turns, since the target
// is a fixed point of its grid.
float Distance(const Root& root, const Vector3& worldPosition, const Vector3& localTarget) {
    return (root.transform()->InverseTransformPoint(worldPosition) - localTarget).magnitude();
}

Vector3 FaceTarget(const Point& cell, const Vector3& face) {
    return Root::LocalPositionFromPoint(cell) + face * 0.5f / 2.0f;
}
}  // namespace TutorialPreview

void TutorialPreviewTrigger::Enter() {
    root_ = lists_.RootAt(rootIndex_);
    if (root_) Subscribe();
}

Vector3 TutorialPreviewTrigger::Target() const { return Root::LocalPositionFromPoint(cell_); }

float TutorialPreviewTrigger::DistanceOf(const Vector3& worldPosition) const {
    const Root* root = root_.get();
    // The negative value needs care in callers: arrival checks test d >= 0 first, because -1 is
    // also below kNear, while the checks for leaving treat it as still in place, so a lost Root
    // does not step back.
    return root ? TutorialPreview::Distance(*root, worldPosition, Target()) : -1.0f;
}

void TutorialPreviewPositionTrigger::Subscribe() {
    Listen("PreviewPosition", [this](const EventArgs& e) {
        const auto* args = e.As<PreviewPositionArgs>();
        if (!args || args->IsCollided) return;
        const float d = DistanceOf(args->Position);
        if (d >= 0 && d < TutorialPreview::kNear) Next();
    });
}

void TutorialPreviewTargetStep::Subscribe() {
    Listen("PreviewPosition", [this](const EventArgs& e) {
        const auto* args = e.As<PreviewPositionArgs>();
        if (!args) return;
        const float d = DistanceOf(args->Position);
        if (d >= 0 && d < TutorialPreview::kNear) Next();
    });
}

void TutorialPreviewPositionStep::Subscribe() {
    Listen("TapButtonClick", [this](const EventArgs&) {
        TouchControl* control = button_.FindTouch();
        if (!control) return;
        // The real control gets its tap before the step moves on. With no control found, the tap
        // is ignored and the step stays.
        TutorialControls::TapOnce(*control);
        Next();
    });
    Listen("PreviewPosition", [this](const EventArgs& e) {
        const auto* args = e.As<PreviewPositionArgs>();
        const Root* root = root_.get();
        if (!args || !root) return;
        const Vector3 local = root->transform()->InverseTransformPoint(args->Position);
        const float d = (local - Target()).magnitude();
        if (d <= TutorialPreview::kNear) return;
        Debug::Log("localPos: " + Text(Target()) + " preview local pos: " + Text(local) +
                   " sqrDist: " + std::to_string(d));
        Back(1);
    });
}

// The inherited handler asks for Target() at each event, so this override is enough to move the
// test from the side to the cell centre.
Vector3 PreviewTapStep::Target() const { return Root::LocalPositionFromPoint(cell_); }

void TutorialPlaceStep::Subscribe() {
    Listen("PreviewPosition", [this](const EventArgs& e) {
        const auto* args = e.As<PreviewPositionArgs>();
        if (!args || DistanceOf(args->Position) <= TutorialPreview::kNear) return;
        Debug::Log("prev step triggered");
        Back(back_);
    });
    Listen("PreviewDisable", [this](const EventArgs&) {
        Debug::Log("prev step triggered");
        Back(back_);
    });
}

void TutorialPreviewLostTrigger::Enter() {
    Listen("PreviewDisable", [this](const EventArgs&) { Back(1); });
}

void TutorialRotateStep::Enter() {
    // Forgets the preview of an earlier visit, whose rotation could otherwise complete the step at
    // the first Tick.
    seen_ = false;
    TutorialPreviewTrigger::Enter();
}

void TutorialRotateStep::Subscribe() {
    Listen("TapButtonClick", [this](const EventArgs&) {
        Button* button = button_.FindButton();
        if (!button) return;
        // A tap does not finish the step; the turned preview has to report its new rotation
        // through PreviewPosition.
        button->onClick.Invoke();
        Debug::Log("last rot:" + Text(rotation_.eulerAngles()));
    });
    Listen("PreviewPosition", [this](const EventArgs& e) {
        const auto* args = e.As<PreviewPositionArgs>();
        if (!args) return;
        seen_ = true;
        rotation_ = args->Rotation;
        collided_ = args->IsCollided;
        const float d = DistanceOf(args->Position);
        if (d <= TutorialPreview::kNear) return;
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.7f", static_cast<double>(d));
        Debug::Log(std::string("rotate button ") + buf);
        Back(1);
    });
    Listen("PreviewDisable", [this](const EventArgs&) { Back(1); });
}

void TutorialRotateStep::Tick() {
    // Position is not tested here, as the handler steps back once the preview leaves the cell.
    // About one axis, a target of 90 accepts 89.5 but not 89.
    if (seen_ && root_ && !collided_ && Quaternion::Angle(Quaternion::Euler(target_), rotation_) < 1.0f) Next();
}
