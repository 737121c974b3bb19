#pragma once

#include <functional>

#include "core/util/Guid.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The receiving side of a connection point. Each callback has one subscriber, the device owning the
// point, which assigns both in its Init (a later assignment replaces the earlier one). Values arrive
// tagged with the GUID of the sending point, so a device with several inputs keeps one per sender.
class MultiSignalReceiver final : public Behaviour {
public:
    std::function<void(bool value, const Guid& sender)> OnSignalReceived;
    std::function<void(const Guid& sender)> OnInputRemoved;

    void InvokeSignalReceived(bool value, const Guid& sender) {
        if (OnSignalReceived) OnSignalReceived(value, sender);
    }
    void InvokeInputRemoved(const Guid& sender) {
        if (OnInputRemoved) OnInputRemoved(sender);
    }

    // For a device with one on/off input: every value `receiver` gets, from any sender, goes to
    // `device.SetIsOn`. Nothing without a receiver.
    template <class Device>
    static void SwitchOnSignal(const Ref<MultiSignalReceiver>& receiver, Device& device) {
        if (MultiSignalReceiver* r = receiver.get())
            r->OnSignalReceived = [&device](bool value, const Guid&) { device.SetIsOn(value); };
    }
};
