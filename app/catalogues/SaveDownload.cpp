/*
 * Fetches a save into a staging file and moves it over the slot only after SaveManager can read
 * it. Start checks its input, replaces the running transfer and keeps the request id, which
 * Running and Cancel rely on. When the transfer ends, the id is cleared, the staging file is
 * removed and the caller gets either a path or an error.
 */
#include "app/catalogues/SaveDownload.h"

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "saves/SaveManager.h"
#include "saves/catalog/WebAddress.h"

namespace fs = std::filesystem;

namespace {

// Moves a downloaded file over the slot only when it reads as a level save.
std::string Place(const fs::path& staging, const std::string& slot) {
    const auto read = SaveManager::ReadLevelSave(staging.string());
    if (!read) {
        Debug::LogWarning(staging.string() + " is no level save: " + read.error);
        return "The downloaded file is not a level save";
    }
    std::error_code ec;
    // The rename replaces an existing slot file, so it must come after the read check. With ec a
    // failure becomes an error text instead of an exception.
    fs::rename(staging, slot, ec);
    return ec ? "Cannot store the save: " + ec.message() : std::string();
}

}  // namespace

bool SaveDownload::Start(IHttp* http, const std::string& url, const std::string& name,
                         std::function<void(float)> progress,
                         std::function<void(const std::string&, const std::string&)> done) {
    const auto slot = SaveManager::GetSavePath(name, 5);
    // Refused input returns before Cancel, so a transfer already running carries on.
    if (!http || !slot || !WebAddress::IsHttp(url)) return false;
    Cancel();
    const fs::path staging = fs::path(Application::persistentDataPath()) / "downloads" / fs::path(*slot).filename();
    Files::CreateDirectories(staging.parent_path());
    http_ = http;
    Debug::Log("download: " + url);
    id_ = http->DownloadFile(
        url, staging,
        [progress = std::move(progress)](std::uint64_t received, std::uint64_t total) {
            // With an unknown total of 0 nothing is reported; 50 of 200 bytes gives 25.
            if (progress && total > 0) progress(float(double(received) * 100.0 / double(total)));
        },
        [this, staging, slot = *slot, done = std::move(done)](const HttpResponse& response) {
            // Cleared before done runs, so Running is already false there.
            id_ = 0;
            http_ = nullptr;
            std::string error;
            if (!response.ok())
                error = !response.error.empty() ? response.error : "The server answered " + std::to_string(response.status);
            else
                error = Place(staging, slot);
            std::error_code ec;
            // After a successful move there is nothing left to remove; otherwise this drops the
            // rejected or partial file.
            fs::remove(staging, ec);
            done(error.empty() ? slot : std::string(), error);
        });
    return true;
}

void SaveDownload::Cancel() {
    if (id_ && http_) http_->Cancel(id_);
    id_ = 0;
    http_ = nullptr;
}
