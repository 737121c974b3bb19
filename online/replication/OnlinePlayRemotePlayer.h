#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CharacterTools;
class NetworkView;
class TransformMotionSync;

// Another player's character here: the views that stream its position and animation, its tools
// and name. Seated, its streams are off and it follows the seat.
class OnlinePlayRemotePlayer final : public Behaviour {
public:
    Ref<NetworkView> MainNetView;
    Ref<NetworkView> AnimatorNetView;
    Ref<TransformMotionSync> MotionSync;
    Ref<CharacterTools> Tools;
    std::string Nickname;
    std::string ModelId;

    void EnableSync() { SetSync(true); }
    void DisableSync() { SetSync(false); }

private:
    void SetSync(bool on);
};
