// The level save text reader on any text (slot files, downloads, rooms' shared saves): see
// SaveTextProperty.h; an accepted level also keeps no more quick-access slots than the game has.
#include <cstdint>

#include "SaveTextProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const LevelSave* level = CheckSaveText<LevelSave>(text, SaveJson::ReadLevelSave))
        FUZZ_CHECK(level->QuickAccess.size() <= LevelSave::kQuickAccessSlots);
    return 0;
}
