/*
 * Defines the shared Active flag, off at first, and announces a destroyed point's GUID text.
 */
#include "blocks/connections/Connection.h"

#include "core/EventBus.h"
#include "core/events/ConnectionIdEventArgs.h"

bool Connection::Active = false;

void Connection::OnDestroy() {
    ConnectionIdEventArgs args;
    args.ConnectionGuid = GUID.ToString();
    EventBus::DispatchEvent("UnregisterConnection", args);
}
