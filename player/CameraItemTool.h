#pragma once

#include <memory>

#include "core/build/IBuildTool.h"
#include "engine/scene/Ref.h"

class ConnectTool;
class GameObject;

// The hand item of the connect tool. Taken into the hand it shows the connection-mode camera and
// the tool object on the next frame and lets link lines follow their ends; while in hand each frame
// runs a pending tap, then the hover; put away it hides all of it again.
class CameraItemTool final : public IBuildTool {
public:
    Ref<GameObject> ConnectionModeCamera;
    Ref<GameObject> ConnectionTool;
    std::shared_ptr<::ConnectTool> ConnectTool;

    void Enter(const std::string& itemData) override;
    void FixedTick() override {}
    void Use() override { tapPending_ = true; }
    void Exit() override;
    void Tick() override;

private:
    void Show(bool shown);

    bool activationPending_ = false;
    bool tapPending_ = false;
};
