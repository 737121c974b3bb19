#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/BlueprintSave.h"
#include "core/records/LevelSave.h"
#include "engine/math/Color32.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "saves/DriverSeatState.h"
#include "saves/SaveReadResult.h"
#include "saves/SaveSlotFiles.h"

class Behaviour;
class IHttp;
class Rigidbody;
class Root;
class Texture2D;
class Transform;

// The one save and load service of the app: writes the running level into its slot file, lists, reads
// and loads slot files and the example level, and picks and checks the world a loaded level was built
// on. A plain object for the whole run (not a scene component). Main thread only, except the write job.
class SaveManager {
public:
    static constexpr int32_t kVersion = LevelSave::kVersion;
    // Shown when the write has not ended after kWriteTimeoutMs, or has failed.
    static constexpr std::string_view kCompressFailedMessage = "Probably something went wrong while compressing";
    static constexpr int64_t kWriteTimeoutMs = 30000;

    // Header-only, with every field; the model reads the ground Root through core/RootHooks.h.
    static SaveManager& Instance() {
        static SaveManager instance;
        return instance;
    }

    // ---- state handed over by the build scene and the menus ----------------------------------------
    Ref<Root> GroundRoot;                 // set by the ground Root's AssignGroundRoot
    Ref<Transform> PlayerTransform;       // the first-person character
    Ref<Transform> DynamicParent;         // parent of dynamic machines
    std::string CurrentMapName;           // WorldId name of the current world
    std::string CurrentCustomMapId;       // "" for built-in worlds
    std::string CurrentCustomMapName;
    std::string SaveName;                 // the current slot; a name players give goes through SetSaveName
    // The quick-access slots' integer array (inventory positions, -1 empty); set by the build scene.
    std::function<std::vector<int32_t>()> QuickAccessSlots;
    // Whether and where the player is seated; set by the build scene.
    std::function<DriverSeatState()> SeatController;
    bool LoadAfterScene = false;          // the build scene restores LoadedSave when it starts
    LevelSave LoadedSave;                 // the save parsed last
    // Runs once on the main thread after the next level write ended (true) or failed or timed out (false).
    std::function<void(bool saved)> AfterSaveAction;
    int32_t RootsSaved = 0;
    float SavedTimeScale = 1.0f;
    std::atomic<bool> WriteFinished{false};

    // The same fields under the names the machine model uses.
    Ref<Root>& CurrentRoot = GroundRoot;
    std::string& MapName = CurrentMapName;
    std::string& CurrentMapId = CurrentCustomMapId;
    bool& LoadLevel = LoadAfterScene;
    LevelSave& CurrentSave = LoadedSave;

    // ---- hooks to services of other subsystems (unset: the fallback in brackets) --------------------
    std::function<std::string(std::string_view key)> Localize;  // [the key itself]
    // Fetches and unpacks the rainy map, then calls the continuation. [the map counts as not installed]
    std::function<void(std::function<void()> onUnpacked)> DownloadRainyMap;
    // The progress screen: shown with the slot name and a step count, closed when the write ends.
    std::function<void(const std::string& name, int steps)> ShowProgress;  // [nothing shown]
    std::function<void()> CloseProgress;
    IHttp* Http = nullptr;  // for DownloadSave [logged, nothing loaded]

    // ---- files -------------------------------------------------------------------------------------
    [[nodiscard]] static std::optional<std::string> GetSavePath(std::string_view name, int32_t version);
    [[nodiscard]] static std::optional<std::string> GetPlainSavePath(std::string_view name, int32_t version);
    static std::string SaveNameFromCompressedPath(std::string_view path);
    static std::string SaveNameFromPlainPath(std::string_view path);
    static std::vector<std::string> ListSaveFiles();
    static std::vector<std::string> ListSaveNames();

    // ---- saving ------------------------------------------------------------------------------------
    // Makes `name` the current slot; a name that cannot be a slot file is refused with "NewErrorMessage"
    // saying why, and the current slot stays.
    bool SetSaveName(std::string name);
    // False while a Root is busy (splitting, deleting) or the ground Root is.
    bool CanSave() const;
    // The whole level save into slot SaveName; run it on the EventBus component. The time scale is 0
    // while the Roots are read, so nothing moves between their frames.
    Routine SaveLevel();
    // One Root into its record over several frames (RootSerializer); `done` gets the record.
    static Routine SerializeRoot(Root& root, std::function<void(RootSave)> done);
    // The same plus the dynamic Root's pose, mass and joint.
    static Routine SerializeDynamicRoot(Root& root, std::function<void(RootSave)> done);
    void RestoreTimeScale();
    // Steps after serialization: writes `save` to the slot on the worker and starts the watchdog on the
    // EventBus. A second write waits for the first (one worker, in order).
    void WriteLevelSave(LevelSave save);
    // Writes an already serialized text to `path` on the worker; `done` runs on the main thread.
    void WriteTextJob(std::string text, std::string path, std::function<void(bool ok)> done);
    bool IsWriting() const { return writesInFlight_.load() > 0; }
    // Blocks until the worker has nothing left (tests, quitting).
    void WaitForWrites();

    // ---- loading -----------------------------------------------------------------------------------
    bool LoadCompressedSaveFile(const std::string& path, Behaviour* host);
    bool LoadPlainSaveFile(const std::string& path, Behaviour* host);
    // Reads a compressed save without loading it or touching the service's state.
    static SaveReadResult<LevelSave> ReadLevelSave(const std::string& path);
    // The built-in example level (ExampleSave::Example).
    bool LoadExampleSave(Behaviour* host);
    // Parses into LoadedSave (kept when parsing fails), warns on another version, opens its world.
    bool LoadGameFromJson(std::string_view text, Behaviour* host);
    // Picks the world of a save and opens it; false when it cannot (unknown world, map not installed).
    bool LoadMapForSave(std::string worldName, std::string customMapId, std::string customMapName,
                        Behaviour* host, bool loadAfterScene);
    // GETs a compressed save and loads it; the slot name is the local time "MM-dd-yyyy--HH-mm".
    void DownloadSave(std::string address, Behaviour* host);
    static std::string SlotNameForTime(const struct std::tm& local);

    // Dispatches "NewErrorMessage" with the text.
    static void ReportError(std::string_view text);
    // Runs AfterSaveAction once with the outcome and clears it.
    void RunAfterSaveAction(bool saved);

    // ---- blueprints --------------------------------------------------------------------------------
    static constexpr std::string_view kBlueprintSuffix = SaveSlotFiles::kBlueprintSuffix;
    using BodyAndTransform = std::pair<Ref<Rigidbody>, Ref<Transform>>;
    // persistent data folder + "/blueprints".
    static std::string BlueprintsFolder();
    // Why a blueprint name cannot be used (SaveSlotFiles::NameProblem, as players see it); empty when
    // it can.
    static std::string BlueprintNameProblem(std::string_view name);
    // The picture of a blueprint; none for a name with a problem (one that would leave the folder).
    [[nodiscard]] static std::optional<std::string> GetBlueprintPath(std::string_view name);
    // Serializes the Roots of the pairs with the point of view's pose, compresses the text and asks
    // the scene's BlueprintScreenshotRecorder for the picture ("CaptureScreenshotOfBlueprint"). Run it
    // on the EventBus component. Neither runs nor clears AfterSaveAction.
    Routine SaveBlueprint(std::string name, std::string author, std::string description,
                          std::vector<BodyAndTransform> bodies, Ref<Transform> pointOfView);
    // Pictures of the blueprints folder, newest last write first.
    static std::vector<std::string> ListBlueprintFiles();
    // The blueprint a picture holds; none (the reason logged) for a missing file, a picture that is
    // not 8-bit RGBA, a count that does not fit the picture, or bytes that do not inflate or parse.
    static std::optional<BlueprintSave> ReadBlueprintFromImage(const std::string& path);
    // None when the file does not exist or does not decode.
    static std::shared_ptr<Texture2D> LoadPicture(const std::string& path);
    // Parses a blueprint and dispatches "LoadBlueprint" (loading panel shown, not frozen); false when
    // the text is not a blueprint.
    static bool LoadBlueprintFromJson(std::string_view text);
    static uint8_t ByteFromPixel(Color32 pixel);

    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

private:
    // Removes the temporaries earlier runs left behind when they were stopped in the middle of a save.
    SaveManager();
    Routine SaveWatchRoutine(std::shared_ptr<std::atomic<int>> outcome);
    std::string Format(std::string_view key, std::initializer_list<std::string> args) const;
    bool ContinueMapLoad(int world, Behaviour* host, bool loadAfterScene);

    std::atomic<int> writesInFlight_{0};
};
