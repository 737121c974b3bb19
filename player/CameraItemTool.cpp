/*
 * Switches connection mode with the item in hand and passes taps to the connect tool. Enter and
 * Use only set flags, which the next Tick consumes, so several taps between two frames count as
 * one.
 */
#include "player/CameraItemTool.h"

#include "blocks/connections/ConnectTool.h"
#include "core/connections/Connection.h"
#include "engine/scene/GameObject.h"

void CameraItemTool::Enter(const std::string&) {
    activationPending_ = true;
    tapPending_ = false;
}

void CameraItemTool::Show(bool shown) {
    if (GameObject* camera = ConnectionModeCamera.get()) camera->SetActive(shown);
    if (GameObject* tool = ConnectionTool.get()) tool->SetActive(shown);
    Connection::Active = shown;
}

void CameraItemTool::Tick() {
    if (activationPending_) {
        activationPending_ = false;
        Show(true);
    }
    if (!ConnectTool) return;
    if (tapPending_) {
        tapPending_ = false;
        ConnectTool->OnTap();
    }
    ConnectTool->UpdateHover();
}

// Clearing the pending activation matters when the item is put away before its first Tick, which
// would otherwise leave it to show the mode later.
void CameraItemTool::Exit() {
    activationPending_ = false;
    tapPending_ = false;
    Show(false);
    if (ConnectTool)
        if (GameObject* button = ConnectTool->RotationToggleButton.get()) button->SetActive(false);
}
