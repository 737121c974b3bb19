/*
 * Saves the running level to a slot file and loads a level back, opening the world it was built
 * on. On a save, SaveLevel gathers the record over several frames with time stopped,
 * WriteLevelSave hands it to one worker thread, and SaveWatchRoutine polls a shared atomic from
 * the main thread until the write ends or times out. Slot files, the example level and downloads
 * all load through LoadGameFromJson, which fills LoadedSave and then lets LoadMapForSave choose
 * the world. SaveName and the current map fields link the two halves: loading sets them and the
 * next save reads them.
 */
#include "saves/SaveManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/services/MapFolderUtils.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/events/StringEventArgs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/web/IHttp.h"
#include "saves/ExampleSave.h"
#include "saves/RootSerializer.h"
#include "saves/SaveJson.h"
#include "saves/SaveSlotFiles.h"
#include "saves/detail/SaveWriteWorker.h"
#include "saves/worlds/WorldSceneLoader.h"

namespace {

// Passed from the worker to the watcher through an atomic int. kFailed makes the watcher report
// the error, while kRefused means that the player has already been told why.
enum Outcome : int { kPending = 0, kWritten = 1, kFailed = 2, kRefused = 3 };

// The steady clock keeps the write timeout right when the system time is changed during a save.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The folder ("paid" for the rainy world, "maps" else) holds a subfolder named exactly the id. The
// space and rainy worlds are built in, so they are always there, package or not.
bool IsMapInstalled(const std::string& id) { return MapFolderUtils::IsInstalled(id); }

// Why the reader would refuse this level, as players read it; empty when it reads back. A slot is
// never replaced by a save that cannot be opened again.
std::string Unreadable(const LevelSave& save, size_t textBytes) {
    // Bounds the parts of a single machine; the sum over all machines has its own limit below.
    const auto tooMany = [](const RootSave& root) { return root.Multiblocks.size() > SaveJson::kMaxListItems; };
    // The shift turns bytes into whole megabytes for the message, so a limit of 8388608 would read
    // as 8 MB.
    if (textBytes > SaveJson::kMaxTextBytes)
        return "its text is larger than " + std::to_string(SaveJson::kMaxTextBytes >> 20) + " MB";
    if (save.DynamicRoots.size() > SaveJson::kMaxListItems || (save.GroundRoot && tooMany(*save.GroundRoot)) ||
        std::any_of(save.DynamicRoots.begin(), save.DynamicRoots.end(), tooMany))
        return "a machine or the level has more than " + std::to_string(SaveJson::kMaxListItems) + " parts";
    // Machines that each keep within their own limit can still exceed the level's limit together,
    // so the parts of the ground and of all dynamic Roots are added up.
    size_t items = save.GroundRoot ? save.GroundRoot->Multiblocks.size() : 0;
    for (const RootSave& root : save.DynamicRoots) items += root.Multiblocks.size();
    if (items > SaveJson::kMaxLevelItems)
        return "the level has more than " + std::to_string(SaveJson::kMaxLevelItems) + " items";
    return {};
}

// Made on the first write, so it goes before the service at exit and finishes pending writes.
detail::SaveWriteWorker& Worker() {
    static detail::SaveWriteWorker worker;
    return worker;
}

}  // namespace


SaveManager::SaveManager() { SaveSlotFiles::RemoveStaleTemporaries(); }

// ---- files ---------------------------------------------------------------------------------------------

std::optional<std::string> SaveManager::GetSavePath(std::string_view name, int32_t version) {
    return SaveSlotFiles::GetSavePath(name, version);
}
std::optional<std::string> SaveManager::GetPlainSavePath(std::string_view name, int32_t version) {
    return SaveSlotFiles::GetPlainSavePath(name, version);
}
std::string SaveManager::SaveNameFromCompressedPath(std::string_view path) {
    return SaveSlotFiles::SaveNameFromCompressedPath(path);
}
std::string SaveManager::SaveNameFromPlainPath(std::string_view path) { return SaveSlotFiles::SaveNameFromPlainPath(path); }
std::vector<std::string> SaveManager::ListSaveFiles() { return SaveSlotFiles::ListSaveFiles(); }
std::vector<std::string> SaveManager::ListSaveNames() { return SaveSlotFiles::ListSaveNames(); }

// ---- messages ------------------------------------------------------------------------------------------

void SaveManager::ReportError(std::string_view text) {
    StringEventArgs args;
    args.Text = std::string(text);
    EventBus::DispatchEvent("NewErrorMessage", args);
}

// Fills the numbered slots of a localized text: "{0} needs {1}" with "3" and "2" becomes "3 needs
// 2". Without Localize the key itself is the text, and as it has no slots the arguments do not
// show.
std::string SaveManager::Format(std::string_view key, std::initializer_list<std::string> args) const {
    std::string text = Localize ? Localize(key) : std::string(key);
    int index = 0;
    for (const std::string& arg : args) {
        const std::string slot = "{" + std::to_string(index++) + "}";
        // The search resumes behind the inserted text, so an argument that contains its own slot
        // mark cannot make this loop endless.
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + arg.size()))
            text.replace(at, slot.size(), arg);
    }
    return text;
}

// ---- writing -------------------------------------------------------------------------------------------

bool SaveManager::SetSaveName(std::string name) {
    // Checked with the same version that WriteLevelSave later builds the path from, so an accepted
    // name does not fail there for another version.
    const std::string problem = SaveSlotFiles::SlotNameProblem(name, kVersion);
    if (!problem.empty()) {
        ReportError(problem);
        return false;
    }
    SaveName = std::move(name);
    return true;
}

// SaveLevel does not ask this itself, so a caller has to do it before starting the routine.
bool SaveManager::CanSave() const {
    if (const Root* ground = GroundRoot.get(); ground && ground->IsBusy()) return false;
    for (const Root* root : GameObject::FindObjectsOfType<Root>(true))
        if (root->IsBusy()) return false;
    return true;
}

Routine SaveManager::SerializeRoot(Root& root, std::function<void(RootSave)> done) {
    return RootSerializer::SerializeRootRoutine(root, std::move(done));
}

Routine SaveManager::SerializeDynamicRoot(Root& root, std::function<void(RootSave)> done) {
    return RootSerializer::DynamicRootRoutine(root, std::move(done));
}

Routine SaveManager::SaveLevel() {
    LevelSave save;
    // The scale must be read before it is set to 0, or RestoreTimeScale would leave the game
    // frozen. For the same reason a second run must not start before this one has restored it.
    SavedTimeScale = Time::timeScale();
    Time::SetTimeScale(0.0f);
    save.Version = kVersion;
    save.MapName = CurrentMapName;
    save.CustomMapId = CurrentCustomMapId;
    save.CustomMapName = CurrentCustomMapName;
    if (const Transform* player = PlayerTransform.get()) {
        save.PlayerPosition = player->position();
        save.PlayerRotation = player->rotation();
    }
    if (QuickAccessSlots) save.QuickAccess = QuickAccessSlots();

    // Held as Refs because the routine spans many frames and a Root may be gone when its turn
    // comes; get() is tested again in the loop below.
    std::vector<Ref<Root>> roots;
    for (Root* root : GameObject::FindObjectsOfType<Root>()) roots.emplace_back(root);
    RootsSaved = 0;
    // One step more than there are Roots: 4 Roots give 5 steps.
    if (ShowProgress) ShowProgress(SaveName, static_cast<int>(roots.size()) + 1);
    co_await WaitForNextFrame{};

    // A copy, so the Root written as ground is also the one skipped in the loop, even if
    // GroundRoot is reassigned between frames.
    const Ref<Root> ground = GroundRoot;
    if (Root* g = ground.get()) {
        // Capturing the local by reference works because it lives in this coroutine's frame, which
        // stays suspended here until the inner routine has ended.
        co_await RootSerializer::SerializeRootRoutine(*g, [&save](RootSave r) { save.GroundRoot = std::move(r); });
    }
    Debug::Log("CustomMapId: " + CurrentCustomMapId);
    // These two run as custom maps but are saved as worlds of their own: id "RainyWorld" becomes
    // MapName "RainyWorld" with an empty custom id. LoadMapForSave does the reverse, so both
    // places must change together.
    if (CurrentCustomMapId == "SpaceWorld" || CurrentCustomMapId == "RainyWorld") {
        save.MapName = CurrentCustomMapId;
        save.CustomMapId.clear();
        save.CustomMapName.clear();
    }
    if (SeatController) {
        const DriverSeatState seat = SeatController();
        save.InDriverSeat = seat.InDriverSeat;
        if (seat.InDriverSeat) {
            save.DriverSeatGUID = seat.DriverSeatGUID;
            save.DriverSeatCameraMode = seat.CameraMode;
        }
    }
    for (const Ref<Root>& ref : roots) {
        Root* root = ref.get();
        if (root == nullptr || ref == ground) continue;
        // The Root's own Rigidbody member is tried first and the component lookup second. A Root
        // with neither, other than the ground, is left out of the save.
        const bool dynamic = root->Rigidbody ? true : root->GetComponent<Rigidbody>() != nullptr;
        if (!dynamic) continue;
        co_await RootSerializer::DynamicRootRoutine(
            *root, [&save](RootSave r) { save.DynamicRoots.push_back(std::move(r)); });
        co_await WaitForNextFrame{};
    }
    // Time may run again before the write, since the record is complete and no longer depends on
    // the scene.
    RestoreTimeScale();
    WriteLevelSave(std::move(save));
}

void SaveManager::RestoreTimeScale() {
    Time::SetTimeScale(SavedTimeScale);
}

void SaveManager::WriteLevelSave(LevelSave save) {
    const auto path = GetSavePath(SaveName, kVersion);
    const auto plainPath = GetPlainSavePath(SaveName, kVersion);
    // One outcome for each write, shared by job and watcher. The job may outlast a watcher that
    // gave up, so neither can own it alone.
    auto outcome = std::make_shared<std::atomic<int>>(kPending);
    WriteFinished = false;
    // A refused name never reaches the worker, yet the watcher below still starts, because it
    // closes the progress screen and runs AfterSaveAction with false.
    if (!path || !plainPath) {
        const std::string problem = SaveSlotFiles::SlotNameProblem(SaveName, kVersion);
        Debug::LogError("cannot save: the slot name \"" + SaveName + "\" is not a file name: " + problem);
        ReportError(problem);
        outcome->store(kRefused);
    } else {
        ++writesInFlight_;
        // The job owns its record and paths, so a later change of SaveName or of the level cannot
        // affect a write that is still queued.
        Worker().Submit([this, save = std::move(save), path = *path, plainPath = *plainPath, outcome]() {
            // Starts as failed, so an exception anywhere before the result is set counts as a
            // failure.
            int result = kFailed;
            try {
                const std::string text = SaveJson::Write(save);
                std::string error;
                // The check needs the finished text for its size, and it must come before
                // WriteCompressed so that a refused level leaves the slot as it was.
                if (const std::string problem = Unreadable(save, text.size()); !problem.empty()) {
                    Debug::LogError("save refused, the slot keeps its last save: " + problem);
                    // This runs on the worker, while messages are dispatched on the main thread,
                    // hence the queue.
                    MainThreadQueue::Post([problem] {
                        ReportError("This level is too large to save (" + problem + "); the slot keeps its last save");
                    });
                    result = kRefused;
                } else if (SaveSlotFiles::WriteCompressed(path, text, &error)) {
                    // The older plain file of the slot goes only once the new file is in place.
                    if (Files::Exists(plainPath) && !Files::Delete(plainPath, &error))
                        Debug::LogWarning("could not delete " + plainPath + ": " + error);
                    result = kWritten;
                } else {
                    Debug::LogError("save failed: " + error);
                }
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("save failed: unknown error");
            }
            // The count drops last, so once IsWriting turns false the outcome and WriteFinished of
            // that write are already set.
            outcome->store(result);
            if (result == kWritten) WriteFinished = true;
            --writesInFlight_;
        });
    }
    if (EventBus* bus = EventBus::Instance()) bus->StartCoroutine(SaveWatchRoutine(outcome));
}

// Has no watcher or timeout and leaves WriteFinished and AfterSaveAction alone; `done` is the only
// report, and it gets false for a refused text, a failed write or a caught exception.
void SaveManager::WriteTextJob(std::string text, std::string path, std::function<void(bool ok)> done) {
    ++writesInFlight_;
    Worker().Submit([this, text = std::move(text), path = std::move(path), done = std::move(done)]() {
        bool ok = false;
        try {
            // Never a text the reader would refuse: the file keeps what it held.
            std::string error = "the text is larger than " + std::to_string(SaveJson::kMaxTextBytes >> 20) + " MB";
            ok = text.size() <= SaveJson::kMaxTextBytes && SaveSlotFiles::WriteCompressed(path, text, &error);
            if (!ok) Debug::LogError("save failed: " + error);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        --writesInFlight_;
        if (done) MainThreadQueue::Post([done, ok] { done(ok); });
    });
}

// Callbacks that the jobs posted to the main thread queue are not waited for and may run after
// this returns.
void SaveManager::WaitForWrites() { Worker().WaitIdle(); }

// Polls once a frame. The clock starts with the watcher, so time spent queued behind an earlier
// write counts too. A timeout does not cancel the job, which may still finish the file and set
// WriteFinished afterwards.
Routine SaveManager::SaveWatchRoutine(std::shared_ptr<std::atomic<int>> outcome) {
    const int64_t start = NowMs();
    int64_t elapsed = 0;
    bool saved = false;
    while (true) {
        // Strictly greater: at 30000 ms it still looks at the state, at 30001 it gives up without
        // looking.
        if (elapsed > kWriteTimeoutMs) {
            ReportError(kCompressFailedMessage);
            break;
        }
        const int state = outcome->load();
        if (state == kWritten) {
            saved = true;
            break;
        }
        if (state == kFailed) {
            // A reported failure need not wait for the timeout.
            ReportError(kCompressFailedMessage);
            break;
        }
        if (state == kRefused) break;  // the problem (name, size) is already reported
        elapsed = NowMs() - start;
        co_await WaitForNextFrame{};
    }
    if (CloseProgress) CloseProgress();
    if (AfterSaveAction) MainThreadQueue::Post([this, saved] { RunAfterSaveAction(saved); });
}

void SaveManager::RunAfterSaveAction(bool saved) {
    // Taken out and cleared before the call, so the action may set a new AfterSaveAction, for
    // instance for another save, without losing it on return.
    auto action = std::move(AfterSaveAction);
    AfterSaveAction = nullptr;
    if (action) action(saved);
}

// ---- loading -------------------------------------------------------------------------------------------

bool SaveManager::LoadCompressedSaveFile(const std::string& path, Behaviour* host) {
    auto text = SaveSlotFiles::ReadCompressed(path);
    if (text.status != SaveSlotFiles::Status::Ok) {
        Debug::LogError(text.error);
        return false;
    }
    // Set only once the file could be read, but before parsing, so text that does not parse still
    // leaves this slot current.
    SaveName = SaveNameFromCompressedPath(path);
    return LoadGameFromJson(text.text, host);
}

bool SaveManager::LoadPlainSaveFile(const std::string& path, Behaviour* host) {
    auto text = SaveSlotFiles::ReadPlain(path);
    if (text.status != SaveSlotFiles::Status::Ok) {
        Debug::LogError(text.error);
        return false;
    }
    SaveName = SaveNameFromPlainPath(path);
    return LoadGameFromJson(text.text, host);
}

SaveReadResult<LevelSave> SaveManager::ReadLevelSave(const std::string& path) {
    auto text = SaveSlotFiles::ReadCompressed(path);
    if (text.status != SaveSlotFiles::Status::Ok) return SaveReadResult<LevelSave>::Fail(text.error);
    return SaveJson::ReadLevelSave(text.text);
}

// SaveName stays as it is, so saving the example afterwards goes to the slot that was current
// before.
bool SaveManager::LoadExampleSave(Behaviour* host) { return LoadGameFromJson(ExampleSave::Example, host); }

bool SaveManager::LoadGameFromJson(std::string_view text, Behaviour* host) {
    Debug::Log("LoadGameFromJson");
    auto read = SaveJson::ReadLevelSave(text);
    if (!read) {
        Debug::LogError("the save cannot be read: " + read.error);
        return false;  // LoadedSave keeps its previous value
    }
    // Must be filled before LoadMapForSave, which gets empty map arguments below and so takes the
    // custom map from here.
    LoadedSave = std::move(*read.value);
    // Another version is only reported; loading goes on.
    if (LoadedSave.Version != kVersion) {
        Debug::Log("version mismatch");
        ReportError(Format("Slots.VersionMismatch", {std::to_string(kVersion), std::to_string(LoadedSave.Version)}));
    }
    return LoadMapForSave(LoadedSave.MapName, {}, {}, host, true);
}

bool SaveManager::LoadMapForSave(std::string worldName, std::string customMapId, std::string customMapName,
                                 Behaviour* host, bool loadAfterScene) {
    // Both names have 11 letters, and the new one does not contain the old, so searching again
    // from the same position ends.
    for (size_t at = worldName.find("BattleWorld"); at != std::string::npos; at = worldName.find("BattleWorld", at))
        worldName.replace(at, 11, "StudioLight");
    WorldId world = WorldSceneLoader::ParseWorld(worldName);
    if (world == WorldId::Undefined) {
        Debug::LogError("unknown world: " + worldName);
        return false;
    }
    if (world == WorldId::CustomWorld) {
        // The room join hands its own map; a level load takes the save's.
        CurrentCustomMapId = !customMapId.empty() ? customMapId : LoadedSave.CustomMapId;
        CurrentCustomMapName = !customMapId.empty() ? customMapName : LoadedSave.CustomMapName;
    } else {
        CurrentCustomMapId.clear();
        CurrentCustomMapName.clear();
        if (world == WorldId::RainyWorld) {
            world = WorldId::CustomWorld;
            CurrentCustomMapId = "RainyWorld";
            CurrentCustomMapName = "Rainy World";
        } else if (world == WorldId::SpaceWorld) {
            world = WorldId::CustomWorld;
            CurrentCustomMapId = "SpaceWorld";
            CurrentCustomMapName = "Space World";
        }
    }
    // Built-in worlds have an empty id here and skip the check.
    if (!CurrentCustomMapId.empty() && !IsMapInstalled(CurrentCustomMapId)) {
        if (CurrentCustomMapId == "RainyWorld" && DownloadRainyMap) {
            const int worldValue = static_cast<int>(world);
            Ref<Behaviour> hostRef(host);
            // True is returned while the map is still being fetched, so it means under way, not
            // opened. The host is kept as a Ref because it may be gone when the download ends.
            DownloadRainyMap([this, worldValue, hostRef, loadAfterScene] {
                ContinueMapLoad(worldValue, hostRef.get(), loadAfterScene);
            });
            return true;
        }
        ReportError(Format("Slots.MapNotInstalled", {CurrentCustomMapId, CurrentCustomMapName}));
        return false;
    }
    return ContinueMapLoad(static_cast<int>(world), host, loadAfterScene);
}

bool SaveManager::ContinueMapLoad(int world, Behaviour* host, bool loadAfterScene) {
    // Set before the world is opened, because the build scene reads it when it starts.
    LoadAfterScene = loadAfterScene;
    return WorldSceneLoader::LoadWorld(static_cast<WorldId>(world), host);
}

std::string SaveManager::SlotNameForTime(const std::tm& t) {
    char buf[96];
    // tm counts months from 0 and years from 1900: month 2, day 5, year 124, 07:09 gives
    // "03-05-2024--07-09". Two calls within one minute give the same name.
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d--%02d-%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                  t.tm_min);
    return buf;
}

void SaveManager::DownloadSave(std::string address, Behaviour* host) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Named when the request starts, not when the answer arrives, and changed even if the download
    // then fails.
    SaveName = SlotNameForTime(local);
    if (Http == nullptr) {
        Debug::LogError("DownloadSave: no web client");
        return;
    }
    Ref<Behaviour> hostRef(host);
    Http->Get(std::move(address), [this, hostRef](const HttpResponse& response) {
        if (!response.ok()) {
            Debug::Log(response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error);
            return;
        }
        Debug::Log("downloaded ");
        auto text = SaveSlotFiles::Decompress(reinterpret_cast<const uint8_t*>(response.body.data()),
                                              response.body.size());
        if (text.status != SaveSlotFiles::Status::Ok) {
            Debug::LogError("downloaded save: " + text.error);
            return;
        }
        LoadGameFromJson(text.text, hostRef.get());
    });
}
