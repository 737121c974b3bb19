/*
 * Runs one map card: fills its picture, shows the buttons that fit the map's state and turns
 * clicks into events or a deletion. Init chooses between a local file and the web, so the card's
 * path and address must be set before it. Web pictures pass through a cache that all cards share.
 * Installing and opening are left to the listeners of the events the card sends.
 */
#include "app/maps/MapCard.h"

#include <map>
#include <optional>
#include <span>

#include "app/maps/MapCardArgs.h"
#include "app/services/MapFolderUtils.h"
#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/IHttp.h"
#include "saves/catalog/MapsServerClient.h"
#include "saves/worlds/MapEventArgs.h"

namespace {

// Pictures already fetched this run, by address; small, so it is simply emptied when full.
std::map<std::string, std::shared_ptr<Texture2D>>& PictureCache() {
    // Created at the first call and alive until the program ends, so a reference to it stays valid
    // while a coroutine waits.
    static std::map<std::string, std::shared_ptr<Texture2D>> cache;
    return cache;
}

void ShowControl(const Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->gameObject()->SetActive(on);
}

void Bind(const Ref<Button>& button, MapCard* card, void (MapCard::*action)()) {
    // An unset button is skipped, so a card may leave out some of the four.
    if (Button* b = button.get()) b->onClick.AddListener(card, [card, action] { (card->*action)(); });
}

}  // namespace

void MapCard::Awake() {
    Bind(InstallButton, this, &MapCard::OnInstallClicked);
    Bind(UpdateButton, this, &MapCard::OnUpdateClicked);
    Bind(OpenButton, this, &MapCard::OnOpenClicked);
    Bind(UninstallButton, this, &MapCard::OnUninstallClicked);
}

void MapCard::Init() {
    // A local path wins over a web address. With neither, the image is left as it is.
    if (ImagePath.empty() && !ImageUrl.empty()) {
        StartCoroutine(LoadWebPicture(ImageUrl));
        return;
    }
    if (ImagePath.empty()) return;
    if (auto picture = LoadSprite(ImagePath))
        if (::Image* image = Image.get()) image->SetTexture(std::move(picture));
}

void MapCard::ShowInstalled(bool installed) {
    // The ID names a folder on disk, so one that is not a plain folder name hides all three
    // buttons.
    const bool usable = MapFolderUtils::IsPlainFolderName(ID);
    ShowControl(InstallButton, usable && !installed);
    ShowControl(UninstallButton, usable && installed);
    ShowControl(OpenButton, usable && installed);
}

void MapCard::OnInstallClicked() {
    if (!MapFolderUtils::IsPlainFolderName(ID)) return;
    MapCardArgs args;
    // The event carries the card itself, so a listener can reach its other fields and not just the
    // ID.
    args.Card = Ref<MapCard>(this);
    EventBus::DispatchEvent("DownloadMap", args);
}

void MapCard::OnOpenClicked() {
    if (!MapFolderUtils::IsPlainFolderName(ID)) return;
    MapEventArgs args;
    args.ID = ID;
    args.Name = Title.get() ? Title->text() : ID;
    EventBus::DispatchEvent("OpenCustomMap", args);
}

void MapCard::OnUninstallClicked() {
    if (!MapFolderUtils::DeleteMap(ID)) return;
    // A card with a web picture address stays in place and offers installing again; one without it
    // asks for a reload instead. Neither happens when DeleteMap returns false.
    if (!ImageUrl.empty()) {
        ShowInstalled(false);
        return;
    }
    EventBus::DispatchEvent("ReloadMapBrowser");
}

std::shared_ptr<Texture2D> MapCard::LoadTexture(const std::string& path) {
    std::string error;
    auto bytes = Files::ReadAllBytes(path, &error);
    if (!bytes) {
        Debug::LogError("cannot read " + path + ": " + error);
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(100, 100, false);
    if (!texture->LoadImage(*bytes, &error)) {
        Debug::LogError("cannot read " + path + ": " + error);
        return nullptr;
    }
    texture->SetName(std::filesystem::path(path).filename().string());
    return texture;
}

std::shared_ptr<Texture2D> MapCard::LoadSprite(const std::string& path) {
    Debug::Log("load " + path);
    // A missing file gives null without an error in the log, unlike a file that exists but cannot
    // be read or decoded.
    if (!Files::IsFile(path)) return nullptr;
    return LoadTexture(path);
}

std::shared_ptr<Texture2D> MapCard::DecodePicture(const std::string& bytes, const std::string& from) {
    // Tested before decoding, so an oversized answer costs no decoding work. A picture of exactly
    // the limit still passes.
    if (bytes.size() > kMaxPictureBytes) {
        Debug::LogWarning("map picture " + from + " refused: " + std::to_string(bytes.size()) + " bytes");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(100, 100, false);
    std::string error;
    // A view of the string's bytes without a copy, valid only while the string lives, which covers
    // the LoadImage call.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!texture->LoadImage(data, &error)) {
        Debug::LogWarning("map picture " + from + " not shown: " + error);
        return nullptr;
    }
    return texture;
}

void MapCard::ClearPictureCache() { PictureCache().clear(); }

// The address is taken by value because the coroutine goes on after the call returns, when a
// reference to the caller's string could already be dangling.
Routine MapCard::LoadWebPicture(std::string url) {
    auto& cache = PictureCache();
    if (const auto it = cache.find(url); it != cache.end()) {
        if (::Image* image = Image.get()) image->SetTexture(it->second);
        co_return;
    }
    // Pictures come over the web only: no file or other scheme from a catalogue answer.
    if (!(url.starts_with("http://") || url.starts_with("https://")) || MapsServerClient::Http == nullptr) co_return;
    // The holder is shared with the callback, so an answer arriving after the coroutine is gone
    // still writes into live memory.
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    const HttpRequestId id =
        MapsServerClient::Http->Get(url, [answer](const HttpResponse& r) { *answer = r; });
    (void)id;
    // The bare pointer is good for the whole wait, since the coroutine's own share in the holder
    // keeps it alive.
    const std::optional<HttpResponse>* slot = answer.get();
    co_await WaitUntil{[slot] { return slot->has_value(); }};
    if (!(*answer)->ok()) co_return;
    auto texture = DecodePicture((*answer)->body, url);
    if (!texture) co_return;
    // Tested before the insert, so the cache holds at most 64 pictures; a further one goes into an
    // emptied map.
    if (cache.size() >= 64) cache.clear();
    // Stored before the next line moves the texture away. Failed and refused pictures have
    // returned by now, so their addresses are asked for again next time.
    cache[url] = texture;
    if (::Image* image = Image.get()) image->SetTexture(std::move(texture));
}
