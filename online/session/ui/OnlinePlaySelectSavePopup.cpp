#include "online/session/ui/OnlinePlaySelectSavePopup.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/services/FileSizeUtils.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/session/ui/OnlinePlayCreateGamePopup.h"
#include "online/session/ui/SlotItemOP.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"

std::string OnlinePlaySelectSavePopup::SaveNameOf(const std::string& path) {
    const std::string file = std::filesystem::path(path).filename().string();
    return file.substr(0, file.find('_'));
}

std::vector<std::string> OnlinePlaySelectSavePopup::ListedSaves() {
    std::vector<std::string> out;
    const std::string_view ending = SaveSlotFiles::kCompressedSuffix;
    for (std::string& path : SaveManager::ListSaveFiles())
        if (path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
            out.push_back(std::move(path));
    return out;
}

std::string OnlinePlaySelectSavePopup::DateTextOf(const std::string& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return {};
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "[%m/%d/%Y %H:%M]", &local);
    return text;
}

void OnlinePlaySelectSavePopup::OnEnable() { StartCoroutine(Fill()); }

void OnlinePlaySelectSavePopup::SelectSave(const std::string& name, const std::string& path) {
    gameObject()->SetActive(false);
    if (OnlinePlayCreateGamePopup* popup = CreateGamePopup.get()) popup->SelectSave(name, path);
}

void OnlinePlaySelectSavePopup::ClearContent() {
    Transform* content = Content.get();
    if (content == nullptr) return;
    for (int i = content->childCount() - 1; i >= 0; --i) {
        GameObject* child = content->GetChild(i)->gameObject();
        if (child->name() == "Empty") {
            child->SetActive(true);
            continue;
        }
        // Gone from the screen now, from the scene at the end of the frame.
        child->SetActive(false);
        Destroy(child);
    }
}

Routine OnlinePlaySelectSavePopup::Fill() {
    ClearContent();
    co_await WaitForEndOfFrame{};
    const std::vector<std::string> saves = ListedSaves();
    if (!saves.empty())
        if (GameObject* empty = EmptyRow.get()) empty->SetActive(false);
    GameObject* tmpl = RowTemplate.get();
    for (const std::string& path : saves) {
        if (tmpl == nullptr || !Content) break;
        GameObject* copy = Instantiate(tmpl, Content.get());
        if (copy == nullptr) break;
        copy->SetName("SaveRow");
        auto* row = copy->GetComponent<SlotItemOP>();
        if (row == nullptr) break;
        row->SaveName = SaveNameOf(path);
        row->SavePath = path;
        row->SelectSavePopup = Ref<OnlinePlaySelectSavePopup>(this);
        if (Text* t = row->SaveNameText.get()) {
            t->SetSupportRichText(false);
            t->SetText(row->SaveName);
        }
        if (Text* t = row->DateText.get()) t->SetText(DateTextOf(path));
        if (Text* t = row->SizeText.get()) t->SetText(FileSizeUtils::FormatFileSize(path).value_or(""));
        copy->SetActive(true);
    }
    if (ScrollRect* scroll = ScrollView.get()) scroll->SetNormalizedPosition({0, 1});
}
