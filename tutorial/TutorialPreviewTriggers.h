#pragma once

#include "core/Point.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialTrigger.h"

class Root;
struct TutorialLists;

// Where the build preview is, measured in a Root's grid: at a target when closer than 0.001, away
// when farther.
namespace TutorialPreview {
inline constexpr float kNear = 0.001f;
// Distance of a world point from `localTarget` in the Root's local space.
float Distance(const Root& root, const Vector3& worldPosition, const Vector3& localTarget);
// The centre of a cell's side facing `face` (a unit vector): the cell centre + face * 0.25.
Vector3 FaceTarget(const Point& cell, const Vector3& face);
}  // namespace TutorialPreview

// Base of the triggers that follow the preview over one target of one Root (resolved on Enter).
class TutorialPreviewTrigger : public TutorialTrigger {
public:
    TutorialPreviewTrigger(TutorialMachine* machine, const TutorialLists& lists, int root, Point cell)
        : TutorialTrigger(machine), lists_(lists), rootIndex_(root), cell_(cell) {}
    void Enter() override;

    // What the step waits for: the Root's index and the target point in its grid.
    int rootIndex() const { return rootIndex_; }
    Vector3 TargetInRoot() const { return Target(); }

protected:
    // Subscribes once the Root is known; a Root that is not there leaves the step waiting.
    virtual void Subscribe() = 0;
    virtual Vector3 Target() const;
    // The preview's distance from the target, or a negative value without a Root.
    float DistanceOf(const Vector3& worldPosition) const;

    const TutorialLists& lists_;
    int rootIndex_;
    Point cell_;
    Ref<::Root> root_;
};

// On once a free preview is at the cell (a preview overlapping something does not count).
class TutorialPreviewPositionTrigger final : public TutorialPreviewTrigger {
public:
    using TutorialPreviewTrigger::TutorialPreviewTrigger;

private:
    void Subscribe() override;
};

// On once the preview is at the cell's side facing `face`, overlapping or not.
class TutorialPreviewTargetStep final : public TutorialPreviewTrigger {
public:
    TutorialPreviewTargetStep(TutorialMachine* machine, const TutorialLists& lists, int root, Point cell, Vector3 face)
        : TutorialPreviewTrigger(machine, lists, root, cell), face_(face) {}

private:
    void Subscribe() override;
    Vector3 Target() const override { return TutorialPreview::FaceTarget(cell_, face_); }
    Vector3 face_;
};

// A tap on the overlay taps the touch button once, then on; the preview leaving the face goes back one.
class TutorialPreviewPositionStep : public TutorialPreviewTrigger {
public:
    TutorialPreviewPositionStep(TutorialMachine* machine, TutorialControl button, const TutorialLists& lists, int root,
                                Point cell, Vector3 face)
        : TutorialPreviewTrigger(machine, lists, root, cell), button_(std::move(button)), face_(face) {}

protected:
    void Subscribe() override;
    Vector3 Target() const override { return TutorialPreview::FaceTarget(cell_, face_); }
    TutorialControl button_;
    Vector3 face_;
};

// As TutorialPreviewPositionStep, with the cell itself as the target.
class PreviewTapStep final : public TutorialPreviewPositionStep {
public:
    PreviewTapStep(TutorialMachine* machine, TutorialControl button, const TutorialLists& lists, int root, Point cell)
        : TutorialPreviewPositionStep(machine, std::move(button), lists, root, cell, {}) {}

private:
    Vector3 Target() const override;
};

// While the Use hint shows: the preview leaving the cell or going away steps back `back` steps.
class TutorialPlaceStep final : public TutorialPreviewTrigger {
public:
    TutorialPlaceStep(TutorialMachine* machine, const TutorialLists& lists, int root, Point cell, int back)
        : TutorialPreviewTrigger(machine, lists, root, cell), back_(back) {}

private:
    void Subscribe() override;
    int back_;
};

// The preview going away steps back one.
class TutorialPreviewLostTrigger final : public TutorialTrigger {
public:
    using TutorialTrigger::TutorialTrigger;
    void Enter() override;
};

// Taps on the overlay turn the preview with the rotate button; on once the preview was seen
// turned within 1 degree of `target` (Euler degrees), at the cell and free.
class TutorialRotateStep final : public TutorialPreviewTrigger {
public:
    TutorialRotateStep(TutorialMachine* machine, TutorialControl button, Vector3 target, const TutorialLists& lists,
                       int root, Point cell)
        : TutorialPreviewTrigger(machine, lists, root, cell), button_(std::move(button)), target_(target) {}
    void Enter() override;
    void Tick() override;
    const Vector3& targetRotation() const { return target_; }

private:
    void Subscribe() override;
    TutorialControl button_;
    Vector3 target_;
    bool seen_ = false;
    Quaternion rotation_;
    bool collided_ = false;
};
