#pragma once

#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/web/IHttp.h"

class GameObject;
class Slider;
class Text;

// Downloads a map archive by id with a small progress panel and unpacks it outside the maps
// browser: the rainy world's package into "paid/RainyWorld/".
class DownloadManager final : public Behaviour {
public:
    static DownloadManager* Instance() { return instance_.get(); }

    Ref<GameObject> Root;
    Ref<Text> ProgressCaption, ProgressContent;
    Ref<Slider> ProgressSlider;
    HttpRequestId Downloader = 0;
    std::string CurrentId;
    std::function<void()> OnDone;
    std::function<void(const std::string&)> OnError;
    // Run once the rainy world stands unpacked, then cleared.
    std::function<void()> OnUnzipped;

    static constexpr const char* kRainyId = "RainyWorld";

    void Awake() override;
    void OnDestroy() override;

    void DownloadRainyMapAndUnzip(std::function<void()> action);
    void DownloadMap(const std::string& id, std::function<void()> done, std::function<void(const std::string&)> error);
    // Unpacks "downloads/<id>-<platform>.zip" into `folder`/<id>/, replacing it only when complete;
    // an error goes to the error display and leaves the folder as it was.
    void Unzip(const std::string& id, const std::string& folder);
    void CancelDownload();
    void DownloadAndUnzipMap(const std::string&, std::function<void()>, std::function<void(const std::string&)>) {}

    static std::string ArchivePath(const std::string& id);

private:
    void SetProgress(float value, const std::string& caption);
    static inline Ref<DownloadManager> instance_;
};
