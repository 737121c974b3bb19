#include "core/connections/SignalSender.h"

#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "engine/scene/GameObject.h"

Guid SignalSender::LookUpGuid() const {
    const Connection* c = connection_.get();
    if (!c) {
        c = GetComponent<Connection>();
        connection_ = const_cast<Connection*>(c);
    }
    if (!c) return Guid();  // looked for again on the next send: a point may be added later
    guid_ = c->GUID.ToGuid();
    guidTakenAt_ = SerializableGuid::Changes();
    return guid_;
}

void SignalSender::SetIsOn(bool value) {
    isOn_ = value;
    if (SignalReceivers.empty()) return;  // scripts set their outputs every frame, often unwired
    const Guid sender = SenderGuid();
    // By index: a receiver's callback (a mod script) may link or unlink while we deliver.
    for (size_t i = 0; i < SignalReceivers.size(); ++i) {
        MultiSignalReceiver* r = SignalReceivers[i].get();
        if (r) r->InvokeSignalReceived(value, sender);
    }
}
