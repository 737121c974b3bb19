#pragma once

#include <string>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class IBuildTool;
class Text;

// The two rotate buttons of the build interface and the angle label. They only announce the turn
// ("RotateCW", "RotateCCW" and the press and release forms); whichever part of the selected tool
// listens turns. They show while a tool that turns what it places is in hand.
class RotateButtons : public Behaviour {
public:
    Ref<GameObject> CWRotateButton;
    Ref<GameObject> CCWRotateButton;
    Ref<Text> Angle;

    // Whether a tool turns what it places (the placement, drag, decoration and gravity tools).
    static bool Turns(const IBuildTool* tool);
    // The label of an angle: two decimals with "." in any locale, then the degree sign.
    static std::string FormatAngle(float degrees);

    void RotateCW();
    void RotateCCW();
    void RotateCWDown();
    void RotateCWUp();
    void RotateCCWDown();
    void RotateCCWUp();

    void Awake() override;
    void OnDestroy() override;

private:
    void Show(bool shown);

    Subscription selectedSub_, angleSub_;
};
