#pragma once

#include "online/session/OnlineEventProcessor.h"

// The receivers of device settings and states, suspension set-up, the room's physics settings and
// the connections repair. A device event finds its item by GUID and sets the device's own property,
// which sends nothing back; a missing item or device changes nothing, a wrong shape drops the event.
class DeviceStateProcessors {
public:
    static void Register();
};

// Code 12: a switch turned.
class SwitcherStateEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 18: an engine's top speed.
class EngineMaxSpeedProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 20: a hover engine's level.
class HoverLevelEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 21: a suspension's spring.
class SuspensionSpringEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 22: a controller's loop, speed and, when sent, its bearings' programs.
class ControllerSettingsEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 23: a timer's delay.
class TimerBufferEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 33: a bearing's turning way.
class MultiplierChangeProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 70: a mortar's delay and shell speed.
class MortarSettingsProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 38: a peer's new suspension builds its moving part under the peer's GUIDs and id.
class SuspensionSyncHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 55: the master's physics step and mass recalculation.
class RecalculateMassProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 51: a client asks the master for the connections table.
class ConnectionsDataRequestProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 52: the master's connections table; links are made and cut until ours match it.
class ConnectionsSyncEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};
