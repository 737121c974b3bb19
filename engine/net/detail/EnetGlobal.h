#pragma once

namespace net_detail {
// enet_initialize once per process, before the first host (thread-safe).
bool EnsureEnet();
}  // namespace net_detail
