/*
 * Shows a picture from a web address, using a file cache in the data folder. Enabling the
 * component drops its earlier request, then either shows the cached file or downloads it first;
 * disabling cancels. Both ways end in ShowFile, which checks file size and picture dimensions
 * before a texture is made.
 */
#include "app/catalogues/WebImage.h"

#include <functional>

#include "app/catalogues/CatalogueSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/ImageCodec.h"
#include "engine/ui/Image.h"
#include "saves/catalog/WebAddress.h"

namespace fs = std::filesystem;

fs::path WebImage::CacheFolder() { return fs::path(Application::persistentDataPath()) / "cache" / "pictures"; }

void WebImage::ClearCache() {
    std::error_code ec;
    // With ec a missing folder yields an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(CacheFolder(), ec)) fs::remove_all(entry.path(), ec);
}

bool WebImage::ShowFile(const fs::path& file, ::Image* image) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // Checked before reading, so an oversized file never gets loaded into memory.
    if (ec || size > kMaxBytes) {
        Debug::LogWarning("picture " + file.string() + (ec ? " unreadable" : " is too large"));
        return false;
    }
    std::string error;
    const auto bytes = Files::ReadAllBytes(file, &error);
    detail::DecodedImage decoded;
    // The decoder gets a limit per side and one for the total pixel count. A failed read skips
    // decoding and leaves its reason in error.
    if (!bytes || !detail::DecodeImage(*bytes, kMaxSide, int64_t{kMaxSide} * kMaxSide, decoded, error)) {
        Debug::LogWarning("picture " + file.string() + " not shown: " + error);
        return false;
    }
    auto texture = std::make_shared<Texture2D>(decoded.width, decoded.height, false);
    texture->SetPixels32(decoded.pixels);
    texture->Apply();
    // Without a target the file is still decoded and the result is true.
    if (image) image->SetTexture(std::move(texture));
    return true;
}

void WebImage::OnEnable() {
    // A changed Url must not be overtaken by the answer for the previous one.
    Cancel();
    if (Url.empty()) return;
    if (!WebAddress::IsHttp(Url)) {
        Debug::LogWarning("picture address refused (only http and https): " + Url);
        return;
    }
    Files::CreateDirectories(CacheFolder());
    // The name depends only on the address, so rows showing the same picture share one file.
    const fs::path file = CacheFolder() / (std::to_string(std::hash<std::string>{}(Url)) + ".img");
    if (Files::IsFile(file)) {
        ShowFile(file, Target.get());
        return;
    }
    http_ = CatalogueSettings::Client();
    Ref<WebImage> self(this);
    request_ = http_->DownloadFile(
        Url, file,
        [self](std::uint64_t received, std::uint64_t total) {
            // The cap holds while the bytes come in, whatever the server announced.
            if (received > kMaxBytes || total > kMaxBytes)
                if (WebImage* w = self.get()) w->Cancel();
        },
        [self, file](const HttpResponse& response) {
            WebImage* w = self.get();
            if (!w) return;
            // Cleared first, so a later Cancel doesn't act on a finished request.
            w->request_ = 0;
            if (!response.ok()) {
                Debug::LogWarning("picture " + w->Url + " not loaded: " +
                                  (response.error.empty() ? std::to_string(response.status) : response.error));
                return;
            }
            ShowFile(file, w->Target.get());
        });
}

void WebImage::OnDisable() { Cancel(); }

void WebImage::Cancel() {
    if (request_ && http_) http_->Cancel(request_);
    // Zero means no request, which makes repeated calls harmless, as when OnDisable is followed by
    // OnEnable.
    request_ = 0;
}
