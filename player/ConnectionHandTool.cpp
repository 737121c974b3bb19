/*
 * Switches connection mode with the item in hand, driven by the physics step: Enter and Use set
 * flags, and FixedTick consumes them before it updates the hover.
 */
#include "player/ConnectionHandTool.h"

#include "blocks/connections/ConnectTool.h"
#include "core/connections/Connection.h"
#include "engine/scene/GameObject.h"

void ConnectionHandTool::Enter(const std::string&) {
    PendingShow = true;
    PendingUse = false;
}

void ConnectionHandTool::Show(bool shown) {
    if (GameObject* camera = ModeCamera.get()) camera->SetActive(shown);
    if (GameObject* tool = ToolModel.get()) tool->SetActive(shown);
    Connection::Active = shown;
}

void ConnectionHandTool::FixedTick() {
    // Showing comes before the null check, so the mode appears even without a Connector.
    if (PendingShow) {
        PendingShow = false;
        Show(true);
    }
    if (!Connector) return;
    if (PendingUse) {
        PendingUse = false;
        Connector->OnTap();
    }
    Connector->UpdateHover();
}

void ConnectionHandTool::Exit() {
    PendingShow = false;
    PendingUse = false;
    Show(false);
    if (Connector)
        if (GameObject* button = Connector->RotationToggleButton.get()) button->SetActive(false);
}
