// The mods' texture reader on any bytes, as a .tga, .dds, .png or .jpg file (the first byte picks the
// ending, the second whether it is a normal map). TGA and DDS are read by the loader itself: a TGA
// gives a texture only of a size within its bounds and with every pixel, a DDS always a texture (the
// 8 x 8 stand-in when refused), the decoder's kinds a texture or nothing.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "engine/platform/Debug.h"
#include "engine/render/Texture2D.h"
#include "mods/TextureLoader.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    if (size < 2) return 0;
    static const fs::path folder = fs::temp_directory_path() / ("brickmor-fuzz-mod-texture-" + std::to_string(getpid()));
    fs::create_directories(folder);
    static const char* const kEndings[] = {".tga", ".dds", ".png", ".jpg"};
    const std::string ending = kEndings[data[0] % 4];
    const bool normalMap = data[1] & 1;
    const fs::path file = folder / ("t" + ending);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 2), std::streamsize(size - 2));

    const auto texture = TextureLoader::LoadTexture(file.string(), normalMap);
    if (ending == ".dds") FUZZ_CHECK(texture != nullptr);
    if (!texture) return 0;
    FUZZ_CHECK(texture->width() >= 1 && texture->height() >= 1);
    FUZZ_CHECK(texture->GetPixels32().size() == size_t(texture->width()) * size_t(texture->height()));
    if (ending == ".tga") {
        FUZZ_CHECK(texture->width() <= TextureLoader::kMaxTgaSide && texture->height() <= TextureLoader::kMaxTgaSide);
        const size_t pixelBytes = size_t(texture->width()) * size_t(texture->height()) * 3;
        FUZZ_CHECK(size - 2 >= 18 + pixelBytes);  // every pixel came from the file
    }
    return 0;
}
