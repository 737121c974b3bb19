// Texture2D::LoadImage on any bytes. A picture it accepts survives our PNG writer unchanged; a refused
// one leaves the texture exactly as it was.
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "engine/platform/Debug.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    // A small known picture with one distinct pixel, so that a refused load which resizes, clears
    // or partly overwrites it shows up below.
    Texture2D texture(3, 2);
    texture.SetPixel32(1, 1, Color32(10, 20, 30, 40));
    const auto before = texture.GetPixels32();
    const uint64_t version = texture.version();
    std::string error;
    if (!texture.LoadImage(std::span<const uint8_t>(data, size), &error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(texture.width() == 3 && texture.height() == 2);
        FUZZ_CHECK(texture.GetPixels32() == before);
        // Catches a refused load that counts as a change even though the pixels ended up equal.
        FUZZ_CHECK(texture.version() == version);
        return 0;
    }
    FUZZ_CHECK(texture.width() >= 1 && texture.height() >= 1);
    // The cast makes the product size_t, so large sides do not overflow int.
    FUZZ_CHECK(texture.GetPixels32().size() == size_t(texture.width()) * texture.height());
    // Starts at another size than most pictures, so the sides compared below have to come from the
    // PNG. PNG is lossless, hence the exact pixel comparison, alpha included.
    Texture2D again(1, 1);
    FUZZ_CHECK(again.LoadImage(texture.EncodeToPNG(), &error));
    FUZZ_CHECK(again.width() == texture.width() && again.height() == texture.height());
    FUZZ_CHECK(again.GetPixels32() == texture.GetPixels32());
    return 0;
}
