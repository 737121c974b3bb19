/*
 * Fills a caller's vector with composite steps: the pattern calls append groups of steps, so the
 * order of the calls is the order of the tutorial. Add takes the raw parts of one step, an action
 * with a forward and a back trigger. The writer owns nothing; it keeps one pointer and three
 * references, so the lists, the parts and the vector have to outlive it.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/Point.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tutorial/TutorialCompositeStep.h"
#include "tutorial/TutorialSceneParts.h"

class TutorialMachine;
struct TutorialLists;

// Writes the tutorial's steps, one pattern of steps per call, in script order.
class TutorialScript {
public:
    using Steps = std::vector<std::unique_ptr<TutorialCompositeStep>>;

    TutorialScript(TutorialMachine* machine, const TutorialLists& lists, const TutorialSceneParts& parts, Steps& steps)
        : machine_(machine), lists_(lists), parts_(parts), steps_(steps) {}

    // The whole script, 213 steps.
    void AddAll();

    void AddMoveTask();
    void AddLookTask();
    void AddSuccess();
    void AddShowLookPad();
    void AddShowJoystick();
    void AddHideJoystick();
    void AddHideLookPad();
    void AddPlacePlayer(Vector3 position, Vector2 look);
    void AddTapButton(const TutorialControl& button);
    void AddTapTouchButton(const std::string& touchButton);
    void AddWait(float seconds);
    void AddWaitNewRoot();
    void AddPlaceBlock(int root, Point cell, Vector3 markerRotation);
    // The extra rotation is the block's own, apart from the marker's: the driver seat has marker
    // {0, 0, 0} and target {0, 90, 0}.
    void AddPlaceBlock(int root, Point cell, Vector3 markerRotation, Vector3 targetRotation);
    void AddPlaceTwoCells(int root, Point a, Point b);
    // markerCell is a neighbour of the deleted cell: for {20, 0, -9} the script gives {20, 0,
    // -10}.
    void AddDeleteBlock(int root, Point cell, Point markerCell, Vector3 markerRotation);
    void AddGrabAndLift(Point cell, Vector3 markerRotation, float height);
    // face is a unit direction along one axis, such as {0, -1, 0} for the underside.
    void AddAttachToFace(int root, Point cell, Vector3 face);
    void AddConnectPair(int a, int b);
    void AddToggleConnection(int index);
    void AddEngineSetup(int engine, int value);
    void AddEnterSeat(int seat);

    // Where the marker of an attachment to `face` of `cell` goes, and how it is turned.
    static void FaceMarker(const Point& cell, const Vector3& face, Point& markerCell, Vector3& rotation);

    // One step; a part left out is the default (shows nothing, never fires).
    TutorialCompositeStep& Add(std::unique_ptr<TutorialStep> action, std::unique_ptr<TutorialTrigger> trigger = nullptr,
                               std::unique_ptr<TutorialTrigger> back = nullptr);
    TutorialMachine* machine() const { return machine_; }
    // Counts whatever the vector already held too, so it is also the index the next added step
    // gets.
    size_t size() const { return steps_.size(); }

private:
    void AddUseStep(std::unique_ptr<TutorialTrigger> back);
    void AddTapHint(const TutorialControl& button, std::unique_ptr<TutorialTrigger> trigger,
                    std::unique_ptr<TutorialTrigger> back = nullptr);
    void AddConnectionUse(int index, const TutorialControl& control, bool touch);

    TutorialMachine* machine_;
    const TutorialLists& lists_;
    const TutorialSceneParts& parts_;
    Steps& steps_;
};
