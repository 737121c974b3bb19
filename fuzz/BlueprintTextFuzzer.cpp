// The blueprint text reader on any text (the payload of a blueprint picture): see SaveTextProperty.h.
#include <cstdint>

#include "SaveTextProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckSaveText<BlueprintSave>(std::string_view(reinterpret_cast<const char*>(data), size),
                                 SaveJson::ReadBlueprintSave);
    return 0;
}
