/*
 * Builds the tutorial's list of composite steps out of small reusable tasks. Add appends one step
 * made of an action, a trigger to go on and a trigger to go back, and the other methods call it
 * one or more times in the order the player meets the steps. Machine parts are named by index and
 * looked up while the tutorial runs, so a script can refer to a Root, connection or engine that
 * does not exist yet. Back counts are relative to the list, so adding a step inside a task can
 * change the count its later steps need.
 */
#include "tutorial/TutorialScript.h"

#include "tutorial/TutorialAimTriggers.h"
#include "tutorial/TutorialHintSteps.h"
#include "tutorial/TutorialInstantSteps.h"
#include "tutorial/TutorialMarkerSteps.h"
#include "tutorial/TutorialPreviewTriggers.h"
#include "tutorial/TutorialTapTriggers.h"
#include "tutorial/TutorialTimedTriggers.h"

namespace {
constexpr Vector3 kNoTurn{0, 0, 0};
constexpr Vector3 kDown{0, -1, 0};
constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kBack{0, 0, -1};
const char* const kUse = "UseButton";
const char* const kDelete = "DeleteButton";
}  // namespace

// "Engine" gives a control named "EngineItemButton" whose finder asks ItemButton for "Engine". The
// function and the type are captured by copy, so the control does not depend on this struct
// staying alive. Without ItemButton the control has its name alone.
TutorialControl TutorialSceneParts::Item(const std::string& itemType) const {
    TutorialControl control{itemType + "ItemButton", nullptr};
    if (ItemButton) control.Finder = [finder = ItemButton, itemType] { return finder(itemType); };
    return control;
}

TutorialCompositeStep& TutorialScript::Add(std::unique_ptr<TutorialStep> action,
                                           std::unique_ptr<TutorialTrigger> trigger,
                                           std::unique_ptr<TutorialTrigger> back) {
    // Null arguments are replaced by fillers, so a finished step has all three parts set. The
    // returned reference stays valid as the list grows, because the step is held by pointer and
    // does not move with the vector.
    auto step = std::make_unique<TutorialCompositeStep>();
    step->Action = action ? std::move(action) : std::make_unique<TutorialEmptyStep>();
    step->Trigger = trigger ? std::move(trigger) : std::make_unique<TutorialNeverTrigger>(machine_);
    step->BackTrigger = back ? std::move(back) : std::make_unique<TutorialNeverTrigger>(machine_);
    steps_.push_back(std::move(step));
    return *steps_.back();
}

void TutorialScript::AddMoveTask() {
    Add(std::make_unique<TutorialJoystickStep>(parts_.MoveJoystick, parts_.HandAnimation),
        std::make_unique<TutorialMoveStep>(machine_, parts_.PlayerTransform, 1.0f));
}

void TutorialScript::AddLookTask() {
    Add(std::make_unique<TutorialTouchPadStep>(parts_.LookTouchpad, parts_.HandAnimation),
        std::make_unique<TutorialLookStep>(machine_, parts_.PlayerTransform, 20.0f));
}

// The step is passed as the action and gets the machine itself; the trigger slot holds the filler,
// so moving on is up to the action.
void TutorialScript::AddSuccess() { Add(std::make_unique<InstantStep>(machine_)); }

void TutorialScript::AddShowLookPad() { Add(std::make_unique<TutorialActivateStep>(machine_, parts_.LookTouchpad)); }

void TutorialScript::AddShowJoystick() {
    Add(std::make_unique<TutorialAllowMovementStep>(machine_, parts_.MoveJoystick, parts_.LookTouchpad));
}

void TutorialScript::AddHideJoystick() {
    Add(std::make_unique<TutorialForbidMovementStep>(machine_, parts_.MoveJoystick, parts_.LookTouchpad));
}

void TutorialScript::AddHideLookPad() { Add(std::make_unique<TutorialHideObjectStep>(machine_, parts_.LookTouchpad)); }

void TutorialScript::AddPlacePlayer(Vector3 position, Vector2 look) {
    // This action has no machine to call, so an instant trigger has to carry the script on.
    Add(std::make_unique<TutorialPlacePlayerStep>(position, look), std::make_unique<TutorialInstantTrigger>(machine_));
}

// A null `back` is allowed and leaves the step without a way back, since Add fills the slot.
void TutorialScript::AddTapHint(const TutorialControl& button, std::unique_ptr<TutorialTrigger> trigger,
                                std::unique_ptr<TutorialTrigger> back) {
    Add(std::make_unique<TutorialTapHint>(button, TutorialHintParts{parts_.HandAnimation, parts_.TapButton}),
        std::move(trigger), std::move(back));
}

void TutorialScript::AddTapButton(const TutorialControl& button) {
    AddTapHint(button, std::make_unique<TutorialTapButtonStep>(machine_, button));
}

// Takes a name, not a control, so the scene's renames and finders are applied here. Hint and
// trigger share the resulting control, which keeps the button pointed at the same as the one
// watched.
void TutorialScript::AddTapTouchButton(const std::string& touchButton) {
    const TutorialControl control = parts_.Control(touchButton);
    Add(std::make_unique<TutorialButtonHintStep>(control, TutorialHintParts{parts_.HandAnimation, parts_.TapButton}),
        std::make_unique<TutorialTouchButtonStep>(machine_, control));
}

void TutorialScript::AddUseStep(std::unique_ptr<TutorialTrigger> back) {
    const TutorialControl use = parts_.Control(kUse);
    Add(std::make_unique<TutorialButtonHintStep>(use, TutorialHintParts{parts_.HandAnimation, parts_.TapButton}),
        std::make_unique<TutorialTouchButtonStep>(machine_, use), std::move(back));
}

void TutorialScript::AddWait(float seconds) {
    Add(nullptr, std::make_unique<TutorialWaitStep>(machine_, seconds));
}

void TutorialScript::AddWaitNewRoot() { Add(nullptr, std::make_unique<TutorialNewRootStep>(machine_)); }

void TutorialScript::AddPlaceBlock(int root, Point cell, Vector3 markerRotation) {
    Add(std::make_unique<GhostBlockStep>(parts_.Arrow, lists_, root, cell, markerRotation),
        std::make_unique<TutorialPreviewPositionTrigger>(machine_, lists_, root, cell));
    // With the marker step at index n and this one at n + 1, going back 1 shows the arrow again
    // and waits for the preview to return to the cell.
    AddUseStep(std::make_unique<TutorialPlaceStep>(machine_, lists_, root, cell, 1));
}

void TutorialScript::AddPlaceBlock(int root, Point cell, Vector3 markerRotation, Vector3 targetRotation) {
    Add(std::make_unique<GhostBlockStep>(parts_.Arrow, lists_, root, cell, markerRotation),
        std::make_unique<TutorialPreviewPositionTrigger>(machine_, lists_, root, cell));
    const TutorialControl rotate = parts_.Control("RotateButton");
    AddTapHint(rotate, std::make_unique<TutorialRotateStep>(machine_, rotate, targetRotation, lists_, root, cell));
    // The rotate step sits between, so the marker step is now 2 back: n for the marker, n + 1 for
    // rotating, n + 2 for Use. A count of 1 would land on rotating, without the arrow. The rotate
    // step itself goes back 1, also to n.
    AddUseStep(std::make_unique<TutorialPlaceStep>(machine_, lists_, root, cell, 2));
}

void TutorialScript::AddPlaceTwoCells(int root, Point a, Point b) {
    Add(std::make_unique<GhostBlockStep>(parts_.Arrow, lists_, root, a, kNoTurn),
        std::make_unique<TutorialPreviewPositionTrigger>(machine_, lists_, root, a));
    AddUseStep(std::make_unique<TutorialPlaceStep>(machine_, lists_, root, a, 1));
    // The offset lifts the arrow by 0.25 in the Root's space; the trigger still waits for the
    // preview at the centre of b. Losing the preview in the second Use step returns here, not to
    // cell a.
    Add(std::make_unique<GhostBlockStep>(parts_.Arrow, lists_, root, b, kNoTurn, Vector3(0, 0.25f, 0)),
        std::make_unique<TutorialPreviewPositionTrigger>(machine_, lists_, root, b));
    AddUseStep(std::make_unique<TutorialPlaceStep>(machine_, lists_, root, b, 1));
}

// The arrow stands at `markerCell`, while both triggers work on `cell`, so the marker can sit
// beside the block to be removed. Passing the same cell for both would put the arrow inside the
// block.
void TutorialScript::AddDeleteBlock(int root, Point cell, Point markerCell, Vector3 markerRotation) {
    Add(std::make_unique<GhostBlockStep>(parts_.Arrow, lists_, root, markerCell, markerRotation),
        std::make_unique<TutorialHitTargetStep>(machine_, lists_, root, cell));
    const TutorialControl del = parts_.Control(kDelete);
    Add(std::make_unique<TutorialButtonHintStep>(del, TutorialHintParts{parts_.HandAnimation, parts_.TapButton}),
        std::make_unique<TutorialTapBlockTask>(machine_, del, lists_, root, cell));
}

// Works on Root 0 whatever the script built since. `cell` places the pointer and nothing more: the
// raycast triggers are given the Root without a cell. The two have similar names but different
// roles, the first leading on to Use and the second serving as its way back.
void TutorialScript::AddGrabAndLift(Point cell, Vector3 markerRotation, float height) {
    Add(std::make_unique<TutorialPlaceHintStep>(parts_.ArrowSimple, lists_, 0, cell, markerRotation),
        std::make_unique<TutorialRaycastRootStep>(machine_, lists_, 0));
    AddUseStep(std::make_unique<RaycastOnRootStep>(machine_, lists_, 0));
    const TutorialControl lift = parts_.Control("GravityButtonUp");
    AddTapHint(lift, std::make_unique<TutorialLiftHeightTask>(machine_, height, lift));
}

// Picks the neighbouring cell on the given side and the turn for an arrow placed there. Cell (2,
// 1, 3) with face (0, 0, 1) gives marker cell (2, 1, 4) and rotation (90, 0, 0).
void TutorialScript::FaceMarker(const Point& cell, const Vector3& face, Point& markerCell, Vector3& rotation) {
    const struct {
        Vector3 face;
        Point step;
        Vector3 rotation;
    } kFaces[] = {
        {kDown, {0, -1, 0}, {180, 0, 0}},  {kForward, {0, 0, 1}, {90, 0, 0}}, {kBack, {0, 0, -1}, {-90, 0, 0}},
        {{-1, 0, 0}, {-1, 0, 0}, {0, 0, 90}}, {{1, 0, 0}, {1, 0, 0}, {0, 0, -90}},
    };
    // Faces are compared with ==, so callers should pass exact unit axes. Up is not in the table:
    // it, and any vector that matches no row, falls through to the cell above with no turn.
    for (const auto& f : kFaces)
        if (face == f.face) {
            markerCell = Point(cell.X + f.step.X, cell.Y + f.step.Y, cell.Z + f.step.Z);
            rotation = f.rotation;
            return;
        }
    markerCell = Point(cell.X, cell.Y + 1, cell.Z);
    rotation = kNoTurn;
}

// The arrow and the target differ: for cell (0, 1, 0) and face (0, -1, 0) the arrow stands in cell
// (0, 0, 0), while the preview must reach a point 0.25 below the centre of (0, 1, 0).
void TutorialScript::AddAttachToFace(int root, Point cell, Vector3 face) {
    Point markerCell;
    Vector3 rotation;
    FaceMarker(cell, face, markerCell, rotation);
    Add(std::make_unique<GhostBlockStep>(parts_.Arrow, lists_, root, markerCell, rotation),
        std::make_unique<TutorialPreviewTargetStep>(machine_, lists_, root, cell, face));
    const TutorialControl use = parts_.Control(kUse);
    // Two ways back are needed. The main trigger notices a preview that moves off the face but
    // does not listen for PreviewDisable; the lost trigger covers a preview that goes away. Both
    // return one step, to the arrow.
    Add(std::make_unique<TutorialButtonHintStep>(use, TutorialHintParts{parts_.HandAnimation, parts_.TapButton}),
        std::make_unique<TutorialPreviewPositionStep>(machine_, use, lists_, root, cell, face),
        std::make_unique<TutorialPreviewLostTrigger>(machine_));
}

// Adds a hover step and a press step for one connection, with a way back if the connection is lost
// in between. `touch` selects the hint and trigger pair for a touch button; otherwise the pair for
// a tapped button is used, and the two kinds must not be mixed.
void TutorialScript::AddConnectionUse(int index, const TutorialControl& control, bool touch) {
    Add(std::make_unique<TutorialHighlightConnectionsStep>(parts_.ArrowSimple, lists_, index),
        std::make_unique<TutorialHoverConnectionStep>(machine_, lists_, index));
    const TutorialHintParts hint{parts_.HandAnimation, parts_.TapButton};
    auto lost = std::make_unique<TutorialConnectionLostTrigger>(machine_, lists_, index);
    if (touch)
        Add(std::make_unique<TutorialButtonHintStep>(control, hint),
            std::make_unique<TutorialTouchButtonStep>(machine_, control), std::move(lost));
    else
        Add(std::make_unique<TutorialTapHint>(control, hint), std::make_unique<TutorialTapButtonStep>(machine_, control),
            std::move(lost));
}

// Gives four steps: hover and Use for a, then hover and Use for b.
void TutorialScript::AddConnectPair(int a, int b) {
    AddConnectionUse(a, parts_.Control(kUse), true);
    AddConnectionUse(b, parts_.Control(kUse), true);
}

void TutorialScript::AddToggleConnection(int index) {
    AddConnectionUse(index, parts_.Control("ToggleRotationButton"), false);
}

// Adds eight steps, from finding the engine to giving the controls back. Joystick and look pad go
// away after the setup button's step, because until then the player needs them to reach the
// engine, whose loss from view is the way back.
void TutorialScript::AddEngineSetup(int engine, int value) {
    Add(std::make_unique<ShowObjectsStep>(parts_.ArrowSimple, lists_, engine),
        std::make_unique<TutorialLookAtEngineStep>(machine_, lists_, engine));
    const TutorialControl setup = parts_.Control("SetupEngineButton");
    AddTapHint(setup, std::make_unique<TutorialTapButtonStep>(machine_, setup),
               std::make_unique<TutorialLookAtEngineTask>(machine_, lists_, engine));
    AddHideJoystick();
    AddHideLookPad();
    Add(std::make_unique<TutorialSliderStep>(parts_.TutorialSlider, parts_.HandAnimation,
                                             parts_.Control("SetupEngineSlider")),
        std::make_unique<SliderChangeStep>(machine_, value));
    // Closing comes before the two show steps, which undo the two hide steps above; dropping
    // either would leave later tasks without that control.
    AddTapButton(parts_.Control("SetupEngineCloseButton"));
    AddShowJoystick();
    AddShowLookPad();
}

// Same shape as the engine's first two steps: point at the seat until it is looked at, then ask
// for the enter button, with a trigger on the same seat as the way back.
void TutorialScript::AddEnterSeat(int seat) {
    Add(std::make_unique<TutorialDriverSeatStep>(parts_.ArrowSimple, lists_, seat),
        std::make_unique<TutorialLookAtSeatTrigger>(machine_, lists_, seat));
    const TutorialControl enter = parts_.Control("EnterVehicleButton");
    AddTapHint(enter, std::make_unique<TutorialTapButtonStep>(machine_, enter),
               std::make_unique<LookAtDriverSeatStep>(machine_, lists_, seat));
}
