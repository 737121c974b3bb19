/*
 * Flattens a point into its record: outgoing targets that are gone are left out, while
 * ConnectionsCount is the full size of OtherConnections.
 */
#include "blocks/connections/ConnectionRecords.h"

#include "core/connections/Connection.h"

ConnectionSave ConnectionRecords::ToSave(const Connection& point) {
    ConnectionSave s;
    s.ItemType = point.Type;
    s.GUID = point.GUID.ToString();
    for (const auto& e : point.OutgoingConnections)
        if (const Connection* target = e.Connection.get()) s.OutgoingConnections.push_back(target->GUID.ToString());
    s.ConnectionsCount = static_cast<int32_t>(point.OtherConnections.size());
    return s;
}
