#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "app/services/ItemType.h"
#include "blocks/connections/ItemTypePair.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"

class Connection;
class LineRenderer;

// The table of which kinds of connection points may be joined and what a join means: one connect and
// one disconnect action per allowed ordered pair of kinds (495 pairs). Every action that makes a link
// draws its line and records the link on both points (Link); every action that ends one removes it
// (Unlink). Refused joins leave both points unchanged and report nothing: every peer refuses alike.
class ConnectionRules {
public:
    using Action = std::function<void(Connection& a, Connection& b)>;

    static constexpr std::array<ItemType, 3> Senders{ItemType::PushButton, ItemType::Switch, ItemType::Sensor};
    static constexpr std::array<ItemType, 14> Receivers{
        ItemType::Pixel, ItemType::FlashLights, ItemType::Cannon, ItemType::Controller, ItemType::VK1_A_Jet,
        ItemType::Thruster, ItemType::Engine, ItemType::StrobeLights, ItemType::SpeechBlock, ItemType::HoverEngine,
        ItemType::Beacon, ItemType::PotatoGun, ItemType::Shield, ItemType::Mortar};
    static constexpr std::array<ItemType, 7> Logics{ItemType::LogicAnd, ItemType::LogicOr, ItemType::LogicXor,
                                                    ItemType::LogicNand, ItemType::LogicNor, ItemType::LogicNxor,
                                                    ItemType::Timer};
    static constexpr std::array<ItemType, 2> Mods{ItemType::SimpleModBlock, ItemType::WheelModBlock};

    static constexpr Color EngineLinkColor{0.952f, 0.733f, 0.137f, 1};
    static constexpr Color SeatLinkColor{0.137f, 0.952f, 0.462f, 1};
    static constexpr Color SwitchLinkColor{0.957f, 0.251f, 1, 1};
    static constexpr Color ButtonLinkColor{0.737f, 0, 1, 1};
    static constexpr Color ControllerLinkColor{0.584f, 0, 1, 1};

    static constexpr size_t kMaxPanelEntriesForButton = 9;  // a button joins a panel of at most 9

    // The scene's table (set by the scene composition), or none.
    static ConnectionRules* Instance();
    static void SetInstance(ConnectionRules* rules);

    // Builds the whole table.
    ConnectionRules();
    ~ConnectionRules();
    ConnectionRules(const ConnectionRules&) = delete;
    ConnectionRules& operator=(const ConnectionRules&) = delete;

    Ref<GameObject> LineTemplate;  // instantiated for every link; a bare line without it
    std::unordered_map<ItemTypePair, Action> ConnectActions;
    std::unordered_map<ItemTypePair, Action> DisconnectActions;

    [[nodiscard]] bool CanConnect(Connection& a, Connection& b) const;
    // Run the pair's action with (a, b); a pair without one is ignored.
    void Connect(Connection& a, Connection& b);
    void Disconnect(Connection& a, Connection& b);
    // Through the registry; missing points: Connect logs "one of connections is null".
    void ConnectByGuid(std::string_view a, std::string_view b);
    void DisconnectByGuid(std::string_view a, std::string_view b);

    // Table building (the constructor's steps).
    void Register(ItemType a, ItemType b, Action connect, Action disconnect);
    void RegisterBothWays(ItemType a, ItemType b, const Action& connect, const Action& disconnect);
    void RegisterSignalRules(std::span<const ItemType> senders, std::span<const ItemType> receivers,
                             std::span<const ItemType> logic, const Action& connect, const Action& disconnect);

    // The four entries of a link from `from` to `to`, and its line (from: point 0, to: point 1).
    LineRenderer* Link(Connection& from, Connection& to, const Color& color);
    void Unlink(Connection& from, Connection& to);

private:
    void BuildTable();
};
