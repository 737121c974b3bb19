#pragma once

#include "online/session/OnlineEventProcessor.h"

// The receivers of the device and build codes: each finds its target by GUID and sets a device
// property directly, or re-dispatches the content as a bus event for the build controller, so
// nothing is sent back. A wrong shape drops the event with a log line.

// Code 14: a sensor's state from its owner.
class SensorStateProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 15: a sensor's ray length and mode.
class SensorSettingsProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 19: a jet engine's force.
class JetEngineForceProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 24: paint, by kind.
class PaintEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 26: an item placed on a bearing.
class MultiblockCreatedOnBearingProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 28: a bearing placed.
class CreateBearingProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 29: a bearing removed.
class DeleteBearingProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 32: a signal link cut.
class ConnectionsDisconnectedProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 35: Roots another player lifted.
class RemoteLiftedObjectProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 37: lifted Roots to delete.
class DeleteLiftedObjectProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 40: a decoration removed.
class DecorationDeletedProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 17: a sign's text and colours.
class SignUpdateProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 43: a remote potato shot.
class PotatoShotProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 44: a remote cannon's shot effects.
class CannonEffectsProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 54: a shield's size.
class ShieldSizeProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};

// Code 57: a speech block's text and voice.
class SpeechBlockUpdateProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override;
};
