#pragma once

#include "online/session/OnlineEventProcessor.h"

// Code 0: the download signal, heeded only from the room's master.
class DownloadStartedProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 2: the game start, heeded only from the room's master.
class GameStartedEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 13: a remote player's push button.
class PushButtonEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 65: a hammer hit on a body this master simulates.
class RemoteForceEventHandler final : public OnlineEventProcessor {
public:
    static constexpr float HammerForce = 1000;
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 71: a player asks the master for the groups.
class GroupsSnapshotRequestHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 45: the master's check, only from the master.
class CheckSyncProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 56: a late joiner's map has opened.
class PlayerJoinedAndReadyHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 11: a remote player left the seat it sits in.
class SeatLeftEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 41: the tool a remote player now holds.
class ToolChangeProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 42: a remote player used its tool.
class ToolUseProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};
