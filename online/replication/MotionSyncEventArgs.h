#pragma once
#include <cstdint>

#include "core/EventArgs.h"
#include "engine/net/NetValue.h"

// The bus record of "MotionSyncStateReceived": one batch entry.
struct MotionSyncStateArgs : EventArgs {
    const NetBytes* Bytes = nullptr;  // lives through the dispatch
    int32_t RootId = 0;
};
// The bus record of the teleport events: the received byte array.
struct RpcBytesArgs : EventArgs {
    const NetBytes* Bytes = nullptr;
};
struct RpcRootIdArgs : EventArgs {
    int32_t RootId = 0;
};
