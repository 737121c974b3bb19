#pragma once

#include "core/records/ConnectionSave.h"

class Connection;

// The saved form of a connection point. A save holds each link once, at its source.
class ConnectionRecords {
public:
    // Kind, GUID text, targets of the outgoing links in list order, number of linked points.
    static ConnectionSave ToSave(const Connection& point);
};
