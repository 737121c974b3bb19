// A slot file's bytes as the save service reads them: the gzip member, inflated no further than a level
// may be, then the level text (SaveTextProperty.h). An accepted level written into a slot again reads
// back as the same text.
#include <cstdint>

#include "SaveTextProperty.h"
#include "core/util/StringCompressor.h"
#include "engine/platform/Debug.h"
#include "saves/SaveSlotFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    const SaveSlotFiles::Text slot = SaveSlotFiles::Decompress(data, size);
    if (slot.status != SaveSlotFiles::Status::Ok) {
        FUZZ_CHECK(!slot.error.empty() && slot.text.empty());
        return 0;
    }
    FUZZ_CHECK(slot.text.size() <= SaveJson::kMaxTextBytes);
    const LevelSave* level = CheckSaveText<LevelSave>(slot.text, SaveJson::ReadLevelSave);
    if (level == nullptr) return 0;
    const std::string written = SaveJson::Write(*level);
    const std::vector<uint8_t> member = StringCompressor::CompressMember(written);
    const SaveSlotFiles::Text again = SaveSlotFiles::Decompress(member.data(), member.size());
    FUZZ_CHECK(again.status == SaveSlotFiles::Status::Ok && again.text == written);
    return 0;
}
