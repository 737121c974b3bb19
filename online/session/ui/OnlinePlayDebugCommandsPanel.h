#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class MultiBlock;
class Transform;

// Three diagnostic commands on the block in view; results go to the local chat views only.
class OnlinePlayDebugCommandsPanel final : public Behaviour {
public:
    static constexpr float kPickDistance = 8.0f;

    Ref<Transform> Content;
    Ref<GameObject> CommandTemplate;
    Ref<Transform> PointOfView;

    void Init();
    // The block looked at from PointOfView, or nullptr (a shield plays its hit and gives none).
    MultiBlock* PickBlock() const;
    // The report lines of "Get Info About the block".
    static std::string Report(MultiBlock& block);

    void GetInfo();
    void ResetIsBusy();
    void ResetLoadingEffect();

    void OnEnable() override;
    void OnDisable() override;
};
