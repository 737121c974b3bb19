#pragma once

#include <cstdint>
#include <vector>

#include "core/SerializableGuid.h"
#include "core/util/Guid.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Connection;
class MultiSignalReceiver;

// The emitting side of a connection point. Every write of IsOn is delivered synchronously, in link
// order, to every linked receiver before the write returns, also when the value did not change.
class SignalSender final : public Behaviour {
public:
    std::vector<Ref<MultiSignalReceiver>> SignalReceivers;  // in link order

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);

    // The GUID that tags this sender's values: that of the Connection on the same object.
    Guid SenderGuid() const {
        if (guidTakenAt_ == SerializableGuid::Changes()) [[likely]] return guid_;
        return LookUpGuid();
    }

private:
    Guid LookUpGuid() const;

    bool isOn_ = false;
    mutable Ref<Connection> connection_;  // cached lookup of the point on this object
    // The point's GUID as it was while SerializableGuid::Changes() read guidTakenAt_: no GUID anywhere
    // has been assigned, parsed or destroyed since (the point's own ending included), so it still holds.
    mutable Guid guid_;
    mutable std::uint64_t guidTakenAt_ = 0;
};
