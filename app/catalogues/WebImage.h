#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/web/IHttp.h"

class Image;

// Loads a picture from an address into an Image: downloaded through the web client into the
// picture cache (temp-and-rename), size-checked, then decoded by the checked decoders. Only
// http(s) addresses are fetched; a failure leaves the image as it was and is logged.
class WebImage final : public Behaviour {
public:
    static constexpr std::uint64_t kMaxBytes = 4u << 20;
    static constexpr int kMaxSide = 4096;

    Ref<::Image> Target;
    std::string Url;

    // The cache folder: the persistent data folder + "/cache/pictures".
    static std::filesystem::path CacheFolder();
    // Removes every cached picture (the news feed does so when it starts).
    static void ClearCache();
    // Decodes a picture file into `image` with the caps above; false (logged) when it can't.
    static bool ShowFile(const std::filesystem::path& file, ::Image* image);

    // Starts loading Url (again).
    void OnEnable() override;
    void OnDisable() override;

private:
    void Cancel();

    HttpRequestId request_ = 0;
    IHttp* http_ = nullptr;
};
