// Slot names from players and downloads. An accepted name gives one file right inside the data folder,
// named the slot's way, whose temporary still fits a file name; a refused one says why.
#include <cstdint>
#include <filesystem>

#include "FuzzCheck.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "saves/SaveSlotFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = "/data/brickmor";
    Application::SetPersistentDataPath(folder.string());
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string problem = SaveSlotFiles::SlotNameProblem(name, 5);
    const auto path = SaveSlotFiles::GetSavePath(name, 5);
    const auto plain = SaveSlotFiles::GetPlainSavePath(name, 5);
    FUZZ_CHECK(path.has_value() == problem.empty() && plain.has_value() == problem.empty());
    if (!path) return 0;
    for (const std::string& file : {*path, *plain}) {
        const std::filesystem::path p(file);
        FUZZ_CHECK(p.parent_path() == folder);
        FUZZ_CHECK(p.lexically_normal() == p);
        FUZZ_CHECK(p.filename().string().size() <= Files::kMaxAtomicFileNameBytes);
    }
    FUZZ_CHECK(std::filesystem::path(*path).filename().string() == std::string(name) + "_5_bms.txt");
    FUZZ_CHECK(SaveSlotFiles::SaveNameFromCompressedPath(*path) == name);
    return 0;
}
