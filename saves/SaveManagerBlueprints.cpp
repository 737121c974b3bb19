// The blueprint operations of the save service.
#include <algorithm>

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/events/BlueprintScreenshotEventArgs.h"
#include "core/events/LoadBlueprintArgs.h"
#include "core/util/StringCompressor.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "saves/BlueprintPicture.h"
#include "saves/RootSerializer.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"

std::string SaveManager::BlueprintsFolder() { return Application::persistentDataPath() + "/blueprints"; }

std::string SaveManager::BlueprintNameProblem(std::string_view name) {
    return SaveSlotFiles::NameProblem(name, kBlueprintSuffix);
}

// Both the name check and SafeJoin have to accept the name. Callers must handle the empty result
// rather than build a path themselves.
std::optional<std::string> SaveManager::GetBlueprintPath(std::string_view name) {
    if (!BlueprintNameProblem(name).empty()) return std::nullopt;
    auto joined = Files::SafeJoin(BlueprintsFolder(), std::string(name) + std::string(kBlueprintSuffix));
    if (!joined) return std::nullopt;
    return joined->string();
}

uint8_t SaveManager::ByteFromPixel(Color32 pixel) { return BlueprintPicture::ByteFromPixel(pixel); }

// The arguments are taken by value because the routine is suspended between frames, when
// references to a caller's temporaries would dangle.
Routine SaveManager::SaveBlueprint(std::string name, std::string author, std::string description,
                                   std::vector<BodyAndTransform> bodies, Ref<Transform> pointOfView) {
    if (const std::string problem = BlueprintNameProblem(name); !problem.empty()) {
        Debug::LogError("blueprint not saved: " + problem);
        ReportError(problem);
        co_return;
    }
    RootsSaved = 0;
    SavedTimeScale = Time::timeScale();  // stored only: the simulation goes on
    // Counts every pair, including those skipped below, so RootsSaved can end lower: 3 pairs with
    // one machine gone give 3 steps and 2 saved.
    if (ShowProgress) ShowProgress(name, static_cast<int>(bodies.size()));
    BlueprintSave save;
    save.Author = std::move(author);
    save.Description = std::move(description);
    if (const Transform* view = pointOfView.get()) {
        save.PointOfViewPosition = view->position();
        save.PointOfViewRotation = view->rotation();
    }
    for (const BodyAndTransform& pair : bodies) {
        // Either the Transform or its Root may have vanished in the frames since the list was
        // made, so both are looked up anew for each pair.
        Transform* t = pair.second.get();
        Root* root = t ? t->GetComponent<Root>() : nullptr;
        if (!root) continue;  // gone since it was lifted
        co_await RootSerializer::DynamicRootRoutine(
            *root, [&save](RootSave record) { save.DynamicRoots.push_back(std::move(record)); });
        ++RootsSaved;
    }
    const std::string text = SaveJson::Write(save);
    std::string error;
    if (!Files::CreateDirectories(BlueprintsFolder(), &error)) Debug::LogError("cannot make the blueprints folder: " + error);
    BlueprintScreenshotEventArgs args;
    args.Data = StringCompressor::Compress(text);
    args.Name = std::move(name);
    // The progress screen is closed and a frame passes before the capture is requested, so that
    // the screen is not in the picture.
    if (CloseProgress) CloseProgress();
    co_await WaitForNextFrame{};
    // The picture file is not written here: the compressed text and the name travel with the event
    // to whoever takes the screenshot.
    EventBus::DispatchEvent("CaptureScreenshotOfBlueprint", args);
    Debug::Log("send blueprint for screenshot");
}

std::vector<std::string> SaveManager::ListBlueprintFiles() {
    std::vector<std::string> out;
    std::string error;
    auto entries = Files::List(BlueprintsFolder(), &error);
    if (!entries) {
        Debug::LogError("cannot list blueprints: " + error);
        return out;
    }
    std::vector<FileEntry> pictures;
    for (auto& e : *entries) {
        const std::string_view n = e.name;
        // Strictly longer than the suffix, so a file named by the suffix alone, a blueprint
        // without a name, is left out. The view `n` points into the entry and must not be used
        // once the entry is moved.
        if (!e.isDirectory && n.size() > kBlueprintSuffix.size() && n.ends_with(kBlueprintSuffix))
            pictures.push_back(std::move(e));
    }
    // Equal write times fall back to the name, which keeps the order the same from one listing to
    // the next: times 20, 10, 10 with names c, b, a list as c, a, b.
    std::stable_sort(pictures.begin(), pictures.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.lastWriteTime != b.lastWriteTime) return a.lastWriteTime > b.lastWriteTime;
        return a.name < b.name;
    });
    for (const FileEntry& e : pictures) out.push_back(BlueprintsFolder() + "/" + e.name);
    return out;
}

std::shared_ptr<Texture2D> SaveManager::LoadPicture(const std::string& path) {
    // A missing file gives null without a log entry, unlike one that cannot be read or decoded.
    if (!Files::IsFile(path)) return nullptr;
    std::string error;
    auto bytes = Files::ReadAllBytes(path, &error);
    if (!bytes) {
        Debug::LogError("cannot read " + path + ": " + error);
        return nullptr;
    }
    // The 1x1 size is only a start for LoadImage to decode into.
    auto texture = std::make_shared<Texture2D>(1, 1, false);
    if (!texture->LoadImage(*bytes, &error)) {
        Debug::LogError("cannot read " + path + ": " + error);
        return nullptr;
    }
    return texture;
}

// Undoes the saving steps in reverse: decode the picture, take the bytes out of its pixels,
// inflate them, parse the text. Each step needs the one before it, and the first that fails logs
// its reason with the path and ends the read.
std::optional<BlueprintSave> SaveManager::ReadBlueprintFromImage(const std::string& path) {
    const auto fail = [&path](const std::string& why) -> std::optional<BlueprintSave> {
        Debug::LogError("no blueprint in " + path + ": " + why);
        return std::nullopt;
    };
    if (!Files::IsFile(path)) return fail("the file does not exist");
    std::string error;
    auto bytes = Files::ReadAllBytes(path, &error);
    if (!bytes) return fail(error);
    // Decoded as stored: a gamma or colour conversion would change the low bits.
    auto picture = BlueprintPicture::DecodePng(*bytes, error);
    if (!picture) return fail(error);
    // The stored length comes from the picture itself, so it is checked against the pixels there
    // are; a picture that holds no blueprint can fail here.
    auto payload = BlueprintPicture::Extract(picture->pixels);
    if (!payload) return fail("the stored length does not fit the picture");
    // No blueprint is larger than the save reader takes, so inflating stops there.
    auto text = StringCompressor::DecompressBytes(payload->data(), payload->size(), SaveJson::kMaxTextBytes);
    if (!text.ok) return fail(text.error);
    auto read = SaveJson::ReadBlueprintSave(text.text);
    if (!read) return fail(read.error);
    return std::move(*read.value);
}

// True means that the text parsed and the event was dispatched, not that the machines have been
// spawned. On a parse error no event is sent, so the scene stays untouched.
bool SaveManager::LoadBlueprintFromJson(std::string_view text) {
    auto read = SaveJson::ReadBlueprintSave(text);
    if (!read) {
        Debug::LogError("the blueprint cannot be read: " + read.error);
        return false;
    }
    LoadBlueprintArgs args;
    args.Blueprint = std::move(*read.value);
    args.ShowLoadingPanel = true;
    args.StopAfterSpawn = false;
    EventBus::DispatchEvent("LoadBlueprint", args);
    return true;
}
