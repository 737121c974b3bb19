#pragma once
#include <cstdint>
#include <vector>

namespace detail {

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

/// Key of one touching pair of colliders: the two collider serials, smaller first.
constexpr uint64_t ContactKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}
constexpr uint32_t ContactKeyLow(uint64_t key) { return uint32_t(key >> 32); }
constexpr uint32_t ContactKeyHigh(uint64_t key) { return uint32_t(key & 0xffffffffu); }

struct ContactEvent {
    uint64_t key = 0;
    ContactPhase phase = ContactPhase::Enter;
    uint32_t current = 0;  ///< index into this step's sorted keys (Enter, Stay); unused for Exit
};

/// Compares the touching pairs of one step with those of the step before.
/// A pair touching now and before is Stay, only now Enter, only before Exit.
/// Events come out in key order, so callbacks run in the same order for the same scene.
/// No allocation once the buffers have grown to the scene's size.
class ContactTracker {
public:
    /// `keys`: this step's pairs in any order, duplicates allowed (several manifolds of one pair).
    /// Sorts and de-duplicates `keys` in place; events index into the result.
    void Update(std::vector<uint64_t>& keys, std::vector<ContactEvent>& events);
    /// Forgets every pair (no Exit is raised for them).
    void Clear() { previous_.clear(); }
    /// Drops pairs that involve `serial`, without an Exit (the collider is gone).
    void Forget(uint32_t serial);
    const std::vector<uint64_t>& previous() const { return previous_; }

private:
    std::vector<uint64_t> previous_;
};

}  // namespace detail
