/*
 * Runs one card of the mods browser: its picture, vote colours and buttons. Clicks go out as
 * events carrying the card, which ModsBrowser handles; votes are also kept in PlayerPrefs under
 * the mod's ID. The creator must set ID and the image field before calling Init, which reads them.
 */
#include "app/catalogues/ModCard.h"

#include "app/catalogues/ModCardEventArgs.h"
#include "app/catalogues/WebImage.h"
#include "core/EventBus.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "mods/ModFiles.h"
#include "mods/ModsLoader.h"

namespace {

const Color kWhite(1, 1, 1, 1);
const Color kGreen(0.2f, 0.8f, 0.3f, 1);
const Color kRed(0.9f, 0.25f, 0.2f, 1);

void SetShown(const Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->gameObject()->SetActive(on);
}

}  // namespace

void ModCard::Awake() {
    if (Button* b = LikeButton.get()) b->onClick.AddListener(this, [this] { OnLikeClicked(); });
    if (Button* b = DislikeButton.get()) b->onClick.AddListener(this, [this] { OnDislikeClicked(); });
    if (Button* b = InstallButton.get()) b->onClick.AddListener(this, [this] { OnInstallClicked(); });
    if (Button* b = UninstallButton.get()) b->onClick.AddListener(this, [this] { OnUninstallClicked(); });
    SetShown(UpdateButton, false);
}

int ModCard::StoredVote(const std::string& id) { return PlayerPrefs::GetInt("mod.like." + id, 0); }

void ModCard::Init() {
    if (!ImagePath.empty()) {
        if (Files::IsFile(ImagePath)) WebImage::ShowFile(ImagePath, Image.get());
    } else if (::WebImage* web = WebImage.get(); web && !ImageUrl.empty()) {
        web->Url = ImageUrl;
        // Switched off first so that switching on is a real change even if the loader was already
        // running, and happens with the new Url in place.
        web->SetEnabled(false);
        web->SetEnabled(true);
    }
    UpdateLikeIcons();
}

void ModCard::UpdateLikeIcons() {
    const int vote = StoredVote(ID);
    if (::Image* like = LikeIcon.get()) like->SetColor(vote == 1 ? kGreen : kWhite);
    if (::Image* dislike = DislikeIcon.get()) dislike->SetColor(vote == -1 ? kRed : kWhite);
}

void ModCard::ShowInstalled(bool installed) {
    // "tools" gets no buttons even though it is a plain name; ModsBrowser::DownloadMod refuses the
    // same IDs.
    const bool plain = ModFiles::IsPlainName(ID) && ID != "tools";
    SetShown(InstallButton, plain && !installed);
    SetShown(UninstallButton, plain && installed);
}

void ModCard::OnInstallClicked() {
    ModCardEventArgs args;
    args.Card = this;
    EventBus::DispatchEvent("DownloadMod", args);
}

void ModCard::OnLikeClicked() {
    ModCardEventArgs args;
    args.Card = this;
    EventBus::DispatchEvent("LikeMod", args);
    PlayerPrefs::SetInt("mod.like." + ID, 1);
    UpdateLikeIcons();
}

void ModCard::OnDislikeClicked() {
    ModCardEventArgs args;
    args.Card = this;
    EventBus::DispatchEvent("DislikeMod", args);
    PlayerPrefs::SetInt("mod.like." + ID, -1);
    UpdateLikeIcons();
}

void ModCard::OnUninstallClicked() {
    if (!ModsLoader::DeleteMod(ID)) return;
    if (ImageUrl.empty()) {
        // An installed card asks for the list to be rebuilt. That clears the content this card
        // sits in, so nothing may touch the card after the dispatch. A catalogue card stays and
        // only swaps its buttons.
        if (!ImagePath.empty()) EventBus::DispatchEvent("ReloadModBrowser");
    } else {
        ShowInstalled(false);
    }
}
