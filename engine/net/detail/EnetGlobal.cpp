/*
 * Starts ENet on the first call and remembers the outcome, so a failure is not retried.
 */
#include "engine/net/detail/EnetGlobal.h"

#include <cstdlib>

#include <enet/enet.h>

namespace net_detail {
bool EnsureEnet() {
    static const bool ok = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}
}  // namespace net_detail
