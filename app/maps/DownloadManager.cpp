/*
 * Runs one map download at a time through the shared web client and unpacks the rainy world's
 * archive. DownloadMap stores the caller's two actions, starts the transfer and ends in OnDone or
 * OnError; for the rainy world OnDone leads to Unzip, which finishes with OnUnzipped. Downloader
 * ties the steps together: it holds the running request's number and is 0 when there is nothing to
 * cancel.
 */
#include "app/maps/DownloadManager.h"

#include "app/services/AnalyticsService.h"
#include "app/services/Localization.h"
#include "app/services/MapFolderUtils.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "saves/catalog/MapArchive.h"
#include "saves/catalog/MapsServerClient.h"
#include "saves/worlds/InstalledMaps.h"

namespace {

void ReportError(const std::string& text) {
    StringEventArgs args;
    args.Text = text;
    EventBus::DispatchEvent("NewErrorMessage", args);
}

void Show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* g = panel.get()) g->SetActive(on);
}

}  // namespace

void DownloadManager::Awake() { instance_ = Ref<DownloadManager>(this); }

void DownloadManager::OnDestroy() {
    if (Downloader != 0 && MapsServerClient::Http) MapsServerClient::Http->Cancel(Downloader);
    Downloader = 0;
}

std::string DownloadManager::ArchivePath(const std::string& id) {
    // The platform in the name keeps archives of one map for different platforms apart. Unzip and
    // CancelDownload rebuild this path from the id, so it is not stored anywhere.
    return Application::persistentDataPath() + "/downloads/" + id + "-" + InstalledMaps::GetPlatformString() + ".zip";
}

void DownloadManager::SetProgress(float value, const std::string& caption) {
    if (Slider* s = ProgressSlider.get()) s->SetValue(value);
    if (Text* t = ProgressContent.get()) t->SetText(CurrentId);
    // A caption without a translation is shown as its key.
    if (Text* t = ProgressCaption.get()) t->SetText(Localization::Translate(caption).value_or(caption));
}

void DownloadManager::DownloadRainyMapAndUnzip(std::function<void()> action) {
    // Kept apart from OnDone, because it has to wait for the unpacking and not just for the
    // transfer.
    OnUnzipped = std::move(action);
    DownloadMap(
        kRainyId, [this] { Unzip(kRainyId, "paid"); }, [](const std::string& error) { ReportError(error); });
    AnalyticsService::LogEvent("download rainy");
}

void DownloadManager::DownloadMap(const std::string& id, std::function<void()> done,
                                  std::function<void(const std::string&)> error) {
    const std::string url = MapsServerClient::GetMapZipUrl(id, InstalledMaps::GetPlatformString());
    // Tested before any state changes, so a refused start reports to its own error action and
    // leaves a running transfer and its stored actions alone.
    if (url.empty() || MapsServerClient::Http == nullptr) {
        const std::string why = url.empty() ? "no map archive address for " + id : "no web client";
        Debug::LogError("download " + id + " not started: " + why);
        if (error) error(why);
        return;
    }
    // One transfer at a time: an older one must not report into the newer actions.
    if (Downloader != 0) MapsServerClient::Http->Cancel(Downloader);
    Show(Root, true);
    OnDone = std::move(done);
    OnError = std::move(error);
    CurrentId = id;
    Debug::Log("download file");
    SetProgress(0, "Mods.Downloading");
    Files::CreateDirectories(Application::persistentDataPath() + "/downloads");
    StartCoroutine(MapsServerClient::ReportDownload(id));
    // The callbacks hold a Ref instead of this, so an answer that comes after the manager is gone
    // is dropped.
    Ref<DownloadManager> self(this);
    Downloader = MapsServerClient::Http->DownloadFile(
        url, ArchivePath(id),
        [self](std::uint64_t received, std::uint64_t total) {
            DownloadManager* m = self.get();
            // A total of 0 leaves the slider where it is and avoids the division. Otherwise 512 of
            // 2048 bytes gives 25.
            if (m && total > 0)
                if (Slider* s = m->ProgressSlider.get()) s->SetValue(100.0f * float(received) / float(total));
        },
        [self](const HttpResponse& response) {
            DownloadManager* m = self.get();
            if (!m) return;
            // Cleared before the action runs: the action may start another download, whose number
            // must not be overwritten afterwards.
            m->Downloader = 0;
            if (response.ok()) {
                // Called through a copy, because an action that starts another download replaces
                // OnDone while it is still running. The panel stays visible, as Unzip goes on to
                // use it and then hides it.
                if (auto done = m->OnDone) done();
                return;
            }
            Show(m->Root, false);
            const std::string text = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
            if (auto error = m->OnError) error(text);
        });
}

void DownloadManager::Unzip(const std::string& id, const std::string& folder) {
    CurrentId = id;
    SetProgress(1, "Mods.Extracting");
    std::string error;
    // The id becomes part of a path, so it is tested first, and Install is not called when the
    // test fails. The error text is then still empty, which the report below turns into "bad id".
    const bool done = MapFolderUtils::IsPlainFolderName(id) &&
                      MapArchive::Install(ArchivePath(id), Application::persistentDataPath() + "/" + folder + "/" + id,
                                          &error);
    Show(Root, false);
    if (!done) {
        ReportError("Map " + id + " cannot be installed: " + (error.empty() ? "bad id" : error));
        return;
    }
    if (OnUnzipped) {
        auto continuation = std::move(OnUnzipped);
        // Emptied before the call, so the continuation can store a new action without losing it.
        OnUnzipped = nullptr;
        continuation();
    }
}

void DownloadManager::CancelDownload() {
    Show(Root, false);
    // With no transfer running the archive is left alone, so a finished download is not deleted.
    if (Downloader == 0) return;
    if (MapsServerClient::Http) MapsServerClient::Http->Cancel(Downloader);
    Downloader = 0;
    Files::Delete(ArchivePath(CurrentId));
}
