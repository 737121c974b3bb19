#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Rigidbody;
class Root;
class Transform;

// The networked record of a Root in online play (none offline).
class OnlinePlayRoot final : public Behaviour {
public:
    int32_t Id = 0;
    int32_t GroupId = 0;
    int32_t ReceivedHash = 0;  // the master's hash of the Root; 0 = none received
    bool ToDelete = false;     // a check found it extra once
    Ref<::Root> Root;
    // Cached by the set-up.
    Ref<::Rigidbody> Rigidbody;
    Ref<::Transform> Transform;
    bool RestoringJoint = false;  // a joint of this Root (or one it hangs on) is being restored
    bool SetUpDone = false;

    // The set-up the online layer runs whenever the record is enabled (installed by that layer).
    static inline std::function<void(OnlinePlayRoot&)> SetUp;

    // Makes the local actor the owner of its group.
    void SetMine();

    // The Root's group is owned by the local player; false when no group is found.
    bool IsMine() const;

    void OnEnable() override;
    // Takes its id out of the online registry.
    void OnDestroy() override;
};
