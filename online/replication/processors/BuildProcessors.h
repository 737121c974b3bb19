#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "online/session/OnlineEventProcessor.h"

struct MultiblockData;
class MultiBlock;
class Root;

// The receivers of building: one block, a row on a bearing, a delete, a link, a decoration, each
// re-dispatched for the build controller so a peer's change runs the local path; and the master's
// block data, applied here to the items of one online Root.
class BuildProcessors {
public:
    static void Register();
    // Starts the hash check of the group again after a repair; set, it stands in for the groups' own.
    static inline std::function<void(int32_t groupId)> RestartGroupCheck;
};

// Code 25: one block on a Root.
class BuildFromNetworkEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 27: a row of blocks on a new Root hung on a bearing.
class BuildOnBearingEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 30: a block deleted, with the Roots it split off.
class DeleteFromNetworkProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 31: two connection points linked.
class ConnectionsConnectedEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 39: a decoration put on an item.
class DecorationCreateEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 49: the master's data of blocks a chunk check found wrong: missing ones are built, strays
// moved here, present ones brought to the data's colours, bearings, decorations and settings.
class BuildFromNetworkProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
    // One item of the data on `root`.
    static void Apply(const MultiblockData& data, Root& root);
    // The data's settings record on a present item of the same kind; false when it does not parse.
    static bool ApplyExtra(MultiBlock& item, const std::string& extra);
};
