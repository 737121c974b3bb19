/*
 * Diffs two sorted key lists in one merge pass, the previous list being the state carried between
 * steps. Both must be sorted and free of duplicates, or pairs would be misreported.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

namespace detail {

void ContactTracker::Update(std::vector<uint64_t>& keys, std::vector<ContactEvent>& events) {
    events.clear();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    size_t i = 0, j = 0;
    while (i < keys.size() || j < previous_.size()) {
        // With previous {3, 5} and keys {5, 8} the merge yields Exit 3, Stay 5, Enter 8.
        if (j == previous_.size() || (i < keys.size() && keys[i] < previous_[j])) {
            events.push_back({keys[i], ContactPhase::Enter, uint32_t(i)});
            ++i;
        } else if (i == keys.size() || previous_[j] < keys[i]) {
            events.push_back({previous_[j], ContactPhase::Exit, 0});
            ++j;
        } else {
            events.push_back({keys[i], ContactPhase::Stay, uint32_t(i)});
            ++i;
            ++j;
        }
    }
    previous_.assign(keys.begin(), keys.end());
}

void ContactTracker::Forget(uint32_t serial) {
    // Erasing keeps the remaining keys in order, which the next merge relies on.
    std::erase_if(previous_, [serial](uint64_t k) { return ContactKeyLow(k) == serial || ContactKeyHigh(k) == serial; });
}

}  // namespace detail
