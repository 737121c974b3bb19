#pragma once

#include <cstdint>

#include "core/ItemType.h"
#include "core/SerializableGuid.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The connection point of a wireable item: its identity, its kind and what it may carry. Links,
// lines and the signal channel are kept by the connection layer built on this.
class Connection : public Behaviour {
public:
    SerializableGuid GUID;                       // empty until the builder assigns one
    ItemType Type = ItemType::WoodBlock;         // the rules are keyed by both ends' Type
    Vector3 DefaultScale = Vector3::one;
    float HoverScale = 1.2f;
    Ref<GameObject> MainObject;                  // the item's own object
    bool IsBearingAndConnectedToEngine = false;
    bool IsBearingAndConnectedToSeat = false;
    bool IsBearingAndConnectedToController = false;
    bool IsSignalReceiver = false;
    bool IsSignalSender = false;
    int32_t LimitIncomingConnections = 1;
    ::Color Color = ::Color::white;
    int32_t Index = 1;                           // number of the point within its item, from 1

    static bool Active;                          // link lines follow their ends while set

    // Announces the point's removal ("UnregisterConnection").
    void OnDestroy() override;
};
