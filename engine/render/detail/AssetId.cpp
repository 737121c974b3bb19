/*
 * Hands out ids from one atomic counter; relaxed ordering suffices for uniqueness.
 */
#include "engine/render/detail/AssetId.h"

#include <atomic>

namespace detail {
int NextAssetId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail
