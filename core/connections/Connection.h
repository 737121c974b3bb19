#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/services/ItemType.h"
#include "core/SerializableGuid.h"
#include "core/connections/ConnectionLinerendererCombination.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The connection point of a wireable item: its identity, its kind, what it may carry and its links.
// A link from A to B is four entries made and removed together by the rules: (B, line) in A's
// OutgoingConnections, (A, line) in B's IncomingConnections, B in A's OtherConnections and A in B's.
class Connection : public Behaviour {
public:
    SerializableGuid GUID;                       // empty until Awake or the builder assigns one
    ItemType Type = ItemType::WoodBlock;         // the rules are keyed by both ends' Type
    static bool Active;                          // the connect tool is in hand
    std::vector<Ref<Connection>> OtherConnections;  // both directions, in link order
    std::function<void(Connection&)> OnConnected;     // declared hooks; nothing raises them
    std::function<void(Connection&)> OnDisconnected;
    Vector3 DefaultScale = Vector3::one;
    float HoverScale = 1.2f;
    std::vector<ConnectionLinerendererCombination> OutgoingConnections;  // this point is the source
    std::vector<ConnectionLinerendererCombination> IncomingConnections;  // this point is the target
    Ref<GameObject> MainObject;                  // the item's own object (device lookups)
    bool IsBearingAndConnectedToEngine = false;
    bool IsBearingAndConnectedToSeat = false;
    bool IsBearingAndConnectedToController = false;
    bool IsSignalReceiver = false;
    bool IsSignalSender = false;
    int32_t LimitIncomingConnections = 1;
    ::Color Color = ::Color::white;              // line colour of signal links starting here
    int32_t Index = 1;                           // number of the point within its item, from 1

    // Grows the marker by HoverScale while hovered; tells a running tutorial ("ConnectionHover").
    void Hover(bool hovered);
    bool OutgoingContains(const Connection& other) const;
    bool OtherContains(const Connection& other) const;

    // A point still without identity takes a fresh random GUID.
    void Awake() override;
    void Start() override;
    // Drags line point 0 of outgoing and point 1 of incoming links to this point: a link's line
    // stays on its ends while the machine moves (driven, lifted), whichever tool is in hand.
    void FixedUpdate() override;
    // Announces the point's removal ("UnregisterConnection"); links are the deleter's business.
    void OnDestroy() override;

private:
    Ref<Transform> transform_;
};
