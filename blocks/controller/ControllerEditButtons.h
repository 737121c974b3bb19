#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Button;
class ControllerRow;

// The angle editor shared by every row of the controller popup: it edits the angle of the row and
// index it points at, by 10 or by 1.
class ControllerEditButtons final : public Behaviour {
public:
    Ref<Button> DecButton, IncButton;    // by 10
    Ref<Button> Dec1Button, Inc1Button;  // by 1
    Ref<::ControllerRow> ControllerRow;
    int Index = -1;

    void OnIncClicked();
    void OnInc1Clicked();
    void OnDecClicked();
    void OnDec1Clicked();

    void Awake() override;
};
