#pragma once
#include <unordered_set>

namespace detail {
class RefBase;
// The Refs copied while Instantiate builds a copy (their addresses inside the new components).
struct CloneRefLog {
    std::unordered_set<RefBase*> refs;
};
}  // namespace detail
