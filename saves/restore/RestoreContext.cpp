/*
 * Counts and logs what a restore had to drop or repair, and renders a connection record as text.
 */
#include "saves/restore/RestoreContext.h"

#include "core/MultiBlock.h"
#include "core/bearings/Bearing.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "saves/restore/ConnectionRecord.h"

void RestoreContext::Problem(const std::string& logLine) {
    ++Problems;
    Debug::LogWarning(logLine);
}

std::string ConnectionRecord::ToString() const {
    // The leading :: names the global class, because the member MultiBlock hides it here.
    const ::MultiBlock* item = MultiBlock.get();
    const ::Bearing* bearing = Bearing.get();
    return "multiblockA: " + (item ? item->gameObject()->name() : std::string("null")) +
           " bearing: " + (bearing ? bearing->gameObject()->name() : std::string("null"));
}
