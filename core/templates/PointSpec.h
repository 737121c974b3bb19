#pragma once

#include <optional>
#include <string_view>

#include "app/services/ItemType.h"
#include "engine/math/Vector3.h"

// A connection point: a small marker child with a Connection (and SignalSender/MultiSignalReceiver).
struct PointSpec {
    std::string_view name = "Connection";
    Vector3 position{};
    bool sender = false;
    bool receiver = false;
    int limit = 1;
    bool main = true;  // the item's Connection; otherwise appended to its Connections list
    std::string_view parent{};
    std::optional<ItemType> type{};  // the point's kind; the item's own kind when unset
};
