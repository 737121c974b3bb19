#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "SaveTestData.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"

namespace fs = std::filesystem;

namespace {

// A level big enough that one write takes a while; `mark` tells the two apart.
LevelSave Level(const std::string& mark, int items) {
    LevelSave save = SmallLevelSave();
    save.CustomMapName = mark;
    RootSave& root = save.DynamicRoots.at(0);
    const MultiblockSave item = root.Multiblocks.at(0);
    for (int i = 0; i < items; ++i) {
        root.Multiblocks.push_back(item);
        root.Multiblocks.back().Position.x = static_cast<float>(i);
    }
    return save;
}

int TemporariesIn(const std::string& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += Files::ParseAtomicTemporary(e.path().filename().string()) ? 1 : 0;
    return n;
}

}  // namespace

// A process saves the slot in a loop through the save service and is killed at random moments, 50 times.
// After each kill the slot holds exactly the old or the new level, never a mix or nothing, and the next
// start removes what the killed write left behind.
TEST(SaveKill, SlotIsAlwaysTheOldOrTheNewLevelAndLeftoversGoAtTheNextStart) {
    Debug::SetStderrEnabled(false);
    const std::string dir = MakeTempDir("savekill");
    Application::SetPersistentDataPath(dir);
    const LevelSave levels[2] = {Level("old", 800), Level("new", 800)};
    const std::string texts[2] = {SaveJson::Write(levels[0]), SaveJson::Write(levels[1])};
    const std::string path = *SaveSlotFiles::GetSavePath("kill", SaveManager::kVersion);
    std::string error;
    ASSERT_TRUE(SaveSlotFiles::WriteCompressed(path, texts[0], &error)) << error;

    std::mt19937 random(13);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int leftovers = 0;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The saving program: nothing but the service's own writes, one after another, for ever.
            SaveManager& saves = SaveManager::Instance();
            saves.SaveName = "kill";
            for (int i = 0;; ++i) {
                saves.WriteLevelSave(levels[(i + 1) % 2]);
                saves.WaitForWrites();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status));

        const SaveSlotFiles::Text slot = SaveSlotFiles::ReadCompressed(path);
        ASSERT_EQ(slot.status, SaveSlotFiles::Status::Ok) << slot.error;
        ASSERT_TRUE(slot.text == texts[0] || slot.text == texts[1]) << "a slot of " << slot.text.size() << " bytes";

        const int left = TemporariesIn(dir);
        leftovers += left;
        EXPECT_EQ(SaveSlotFiles::RemoveStaleTemporaries(), left);  // what the service does when it starts
        EXPECT_EQ(TemporariesIn(dir), 0);
        EXPECT_EQ(SaveSlotFiles::ListSaveFiles(), (std::vector<std::string>{path}));
    }
    RecordProperty("kills_that_left_a_temporary", leftovers);
    Application::SetPersistentDataPath("");
    fs::remove_all(dir);
    Debug::SetStderrEnabled(true);
}
