#pragma once

#include <memory>

#include "core/build/IBuildTool.h"
#include "engine/scene/Ref.h"

class ConnectTool;
class GameObject;

// The hand item of the connect tool. Showing connection mode and handling a tap wait for the next
// physics step, so that the tap is handled in step with the connect tool's hover; put away it hides
// the mode camera, the tool model and every link line.
class ConnectionHandTool final : public IBuildTool {
public:
    Ref<GameObject> ModeCamera;
    Ref<GameObject> ToolModel;
    std::shared_ptr<ConnectTool> Connector;
    bool PendingShow = false;
    bool PendingUse = false;

    void Enter(const std::string& itemData) override;
    void FixedTick() override;
    void Use() override { PendingUse = true; }
    void Exit() override;
    void Tick() override {}

private:
    void Show(bool shown);
};
