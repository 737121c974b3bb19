/*
 * Lists the saves a room can be created from and hands the chosen one to the create popup. Each
 * enabling starts Fill, which clears the old rows, waits for the end of the frame, then adds a row
 * for each compressed save and one for the example level. A tapped row calls SelectSave, which
 * closes this popup and passes the name and path on.
 */
#include "online/session/ui/OnlinePlaySelectSavePopup.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/services/FileSizeUtils.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/session/ui/OnlinePlayCreateGamePopup.h"
#include "online/session/ui/SlotItemOP.h"
#include "saves/ExampleSave.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"

std::string OnlinePlaySelectSavePopup::SaveNameOf(const std::string& path) {
    const std::string file = std::filesystem::path(path).filename().string();
    // "Castle_3" gives "Castle", and "My_House_2" gives just "My". Without an underscore find
    // returns npos and the whole file name is kept, ending included.
    return file.substr(0, file.find('_'));
}

std::vector<std::string> OnlinePlaySelectSavePopup::ListedSaves() {
    std::vector<std::string> out;
    const std::string_view ending = SaveSlotFiles::kCompressedSuffix;
    // The length test must come first: for a path shorter than the suffix the subtraction would
    // wrap and compare would throw.
    for (std::string& path : SaveManager::ListSaveFiles())
        if (path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
            out.push_back(std::move(path));
    return out;
}

std::string OnlinePlaySelectSavePopup::DateTextOf(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw, so a file deleted since the listing costs
    // only its date.
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return {};
    // The file clock may count from another epoch, so its time is converted before the system
    // clock reads it.
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&t, &local);
    // The result takes 18 characters and the terminator for a four-digit year.
    char text[32];
    std::strftime(text, sizeof text, "[%m/%d/%Y %H:%M]", &local);
    return text;
}

std::string OnlinePlaySelectSavePopup::ExampleSavePath() {
    const std::filesystem::path folder = std::filesystem::path(Application::persistentDataPath()) / "builtin";
    std::error_code ignored;
    // A failure is not reported here, since the write below then fails and logs its own error.
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / ("Example_5" + std::string(SaveSlotFiles::kCompressedSuffix))).string();
    std::string error;
    // Written anew at each filling, so a deleted or altered example file is restored.
    if (!SaveSlotFiles::WriteCompressed(path, ExampleSave::Example, &error)) {
        Debug::LogError("the example level cannot be offered: " + error);
        return {};
    }
    return path;
}

void OnlinePlaySelectSavePopup::OnEnable() { StartCoroutine(Fill()); }

void OnlinePlaySelectSavePopup::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Close();
}

void OnlinePlaySelectSavePopup::Close() { gameObject()->SetActive(false); }

void OnlinePlaySelectSavePopup::SelectSave(const std::string& name, const std::string& path) {
    // Both arguments may refer to strings inside the tapped row; closing only hides the rows, so
    // they are still valid for the next line.
    gameObject()->SetActive(false);
    if (OnlinePlayCreateGamePopup* popup = CreateGamePopup.get()) popup->SelectSave(name, path);
}

void OnlinePlaySelectSavePopup::ClearContent() {
    Transform* content = Content.get();
    if (content == nullptr) return;
    // Runs backwards, so a child that leaves the list does not shift the indices still to visit.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        GameObject* child = content->GetChild(i)->gameObject();
        if (child->name() == "Empty") {
            // Shown again for the new filling; Fill hides it once there is something to list.
            child->SetActive(true);
            continue;
        }
        // Gone from the screen now, from the scene at the end of the frame.
        child->SetActive(false);
        Destroy(child);
    }
}

void OnlinePlaySelectSavePopup::AddRow(const std::string& name, const std::string& path, const std::string& date) {
    GameObject* tmpl = RowTemplate.get();
    if (tmpl == nullptr || !Content) return;
    GameObject* copy = Instantiate(tmpl, Content.get());
    if (copy == nullptr) return;
    copy->SetName("SaveRow");
    auto* row = copy->GetComponent<SlotItemOP>();
    if (row == nullptr) return;
    row->SaveName = name;
    row->SavePath = path;
    row->SelectSavePopup = Ref<OnlinePlaySelectSavePopup>(this);
    if (Text* t = row->SaveNameText.get()) {
        t->SetSupportRichText(false);
        t->SetText(name);
    }
    if (Text* t = row->DateText.get()) t->SetText(date);
    if (Text* t = row->SizeText.get()) t->SetText(FileSizeUtils::FormatFileSize(path).value_or(""));
    // Activated last, so the row appears already filled.
    copy->SetActive(true);
}

Routine OnlinePlaySelectSavePopup::Fill() {
    ClearContent();
    // Lets the destroyed rows leave Content before new ones are added.
    co_await WaitForEndOfFrame{};
    const std::vector<std::string> saves = ListedSaves();
    if (!saves.empty())
        if (GameObject* empty = EmptyRow.get()) empty->SetActive(false);
    for (const std::string& path : saves) AddRow(SaveNameOf(path), path, DateTextOf(path));
    // Tried even when there are no saves; the empty row therefore stays visible only if there are
    // none and the example could not be written.
    if (const std::string example = ExampleSavePath(); !example.empty()) {
        if (GameObject* empty = EmptyRow.get()) empty->SetActive(false);
        AddRow(kExampleName, example, "");
    }
    // Horizontal 0 and vertical 1 are the left and top ends, so the list opens at its first row.
    if (ScrollRect* scroll = ScrollView.get()) scroll->SetNormalizedPosition({0, 1});
}
