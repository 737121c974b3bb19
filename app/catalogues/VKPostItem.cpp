/*
 * Holds one post's pictures and attachment and steps through the pictures in a ring. Show loads a
 * post into the fields and refreshes the buttons; the page buttons move Index and redraw through
 * ShowPicture. The open button doesn't download anything itself but dispatches an event that
 * VKFeed listens for.
 */
#include "app/catalogues/VKPostItem.h"

#include "app/catalogues/WebImage.h"
#include "core/EventBus.h"
#include "core/events/TwoStringsEventArgs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "saves/SaveSlotFiles.h"
#include "saves/catalog/WebAddress.h"

void VKPostItem::Awake() {
    if (Button* b = NextButton.get()) b->onClick.AddListener(this, [this] { OnNextButton(); });
    if (Button* b = PrevButton.get()) b->onClick.AddListener(this, [this] { OnPrevButton(); });
    if (Button* b = OpenButton.get()) b->onClick.AddListener(this, [this] { OnOpenButton(); });
}

bool VKPostItem::CanOpen() const {
    return WebAddress::IsHttp(DocUrl) && SaveSlotFiles::SlotNameProblem(SaveName, 5).empty();
}

void VKPostItem::Show(const VKPostModel& post) {
    DocUrl = post.doc;
    SaveName = "vk-feed-" + post.id;
    Images = post.images;
    // Reset before ShowPicture, since the previous post's index could lie past the end of this
    // list.
    Index = 0;
    const bool paged = Images.size() > 1;
    if (Button* b = NextButton.get()) b->gameObject()->SetActive(paged);
    if (Button* b = PrevButton.get()) b->gameObject()->SetActive(paged);
    // CanOpen reads DocUrl and SaveName, so both must be set by now.
    if (Button* b = OpenButton.get()) b->gameObject()->SetActive(CanOpen());
    ShowPicture();
}

void VKPostItem::ShowPicture() {
    const int count = static_cast<int>(Images.size());
    if (Text* t = PageText.get()) t->SetText(count ? std::to_string(Index + 1) + " / " + std::to_string(count) : std::string());
    if (::WebImage* view = ImageView.get()) {
        view->Url = count ? Images[static_cast<std::size_t>(Index)] : std::string();
        // WebImage loads its Url in OnEnable, so switching it off and on after the address changes
        // starts the new picture.
        view->SetEnabled(false);
        view->SetEnabled(true);
    }
}

void VKPostItem::OnNextButton() {
    if (Images.empty()) return;
    Index = (Index + 1) % static_cast<int>(Images.size());
    ShowPicture();
}

void VKPostItem::OnPrevButton() {
    if (Images.empty()) return;
    const int count = static_cast<int>(Images.size());
    // Adding count keeps the value from going negative: with 3 pictures, index 0 gives (0 + 3 - 1)
    // % 3 = 2, the last one.
    Index = (Index + count - 1) % count;
    ShowPicture();
}

void VKPostItem::OnOpenButton() {
    if (!CanOpen()) return;
    TwoStringsEventArgs args;
    args.DocUrl = DocUrl;
    args.SaveName = SaveName;
    EventBus::DispatchEvent("DownloadVkPostDoc", args);
}
