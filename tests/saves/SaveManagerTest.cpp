/*
 * Drives the save service through its public calls and watches what comes out: scenes loaded,
 * error messages, callbacks and files on disk. The fixture points the data path at a temporary
 * directory and replaces the scenes with functions that note their names, so no real world is
 * built. Writes finish outside the calling code and report through callbacks, so tests step the
 * engine until the outcome arrives. SaveManager is one shared instance, so its members are reset
 * before each test and its writes are waited for after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "MixedItem.h"
#include "SaveTestData.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/web/FakeHttp.h"
#include "saves/SaveJson.h"
#include "core/util/StringCompressor.h"
#include <thread>
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"
#include "saves/worlds/WorldSceneLoader.h"

namespace fs = std::filesystem;

namespace {

// Has no behaviour of its own; it only gives the load calls a host object to take.
class TestHost final : public Behaviour {};

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        dir_ = MakeTempDir("savemanager");
        Application::SetPersistentDataPath(dir_);
        // These are the names a load may ask for in this file. Loading one appends to loaded_, so
        // the list shows both which scenes were loaded and in what order.
        for (const char* scene : {"LevelCore", "BigWorld", "StudioLight", "F_Rainy", "CustomWorld", "SpaceWorld"}) {
            SceneManager::RegisterScene(scene, [this, name = std::string(scene)] { loaded_.push_back(name); });
        }
        host_ = GameObject::Create("host")->AddComponent<TestHost>();
        errors_ = EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (auto* s = e.As<StringEventArgs>()) messages_.push_back(s->Text);
        });
        // The instance and its settings outlive a single test, so a name, callback or custom map
        // left by the last one would leak into the next without these resets.
        SaveManager& sm = SaveManager::Instance();
        sm.LoadedSave = LevelSave{};
        sm.LoadAfterScene = false;
        sm.SaveName.clear();
        sm.CurrentCustomMapId.clear();
        sm.CurrentCustomMapName.clear();
        sm.Localize = nullptr;
        sm.AfterSaveAction = nullptr;
        sm.CloseProgress = nullptr;
        sm.Http = nullptr;
        // The current world is held by WorldSceneLoader and not by SaveManager, so it has to be
        // put back separately.
        WorldSceneLoader::SetCurrentWorld(WorldId::BigWorld);
    }
    void TearDown() override {
        // Comes first because a write still running would otherwise meet a changed data path or a
        // deleted directory.
        SaveManager::Instance().WaitForWrites();
        // The listener captures this fixture, so it is dropped before the fixture goes away.
        errors_.Reset();
        Engine::Reset();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }
    // Builds the text with the real writer, so a load that fails does so because of the map name
    // or version passed in and not because of badly formed JSON.
    static std::string LevelText(std::string_view mapName, int version = 5) {
        LevelSave save = SmallLevelSave();
        save.MapName = std::string(mapName);
        save.Version = version;
        return SaveJson::Write(save);
    }
    // Advances 0.02 seconds of engine time per frame without waiting in real time. Work on another
    // thread may not be done when it returns; use StepUntil for that.
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
    // Steps until the condition holds or about five seconds of wall time pass.
    template <class F>
    bool StepUntil(F&& done) {
        // The steady clock keeps the limit right even if the system time is changed during the
        // run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Engine::Step(0.02f);
            // Gives the write thread time to run, instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more after the loop, so a condition that came true in the last step still
        // counts. The condition is called many times and should therefore only look, not change
        // anything.
        return done();
    }

    std::string dir_;
    TestHost* host_ = nullptr;
    Subscription errors_;
    // Texts of the NewErrorMessage events in order of arrival. They add up over a test unless it
    // clears them.
    std::vector<std::string> messages_;
    std::vector<std::string> loaded_;
};

}  // namespace

// LevelCore is expected first, followed by the scene of the world. BattleWorld shows that an old
// map name is translated, and the last two cases that a map name can stand for a custom map, whose
// id is then the map name itself.
TEST_F(SaveManagerTest, OpensTheWorldOfTheSave) {
    struct Case {
        const char* mapName;
        std::vector<std::string> scenes;
        WorldId world;
        const char* customId;
        const char* why;
    };
    // The two custom worlds are looked up on disk, one under maps and one under paid. Empty
    // folders are enough for them to count as installed here.
    fs::create_directories(fs::path(dir_) / "maps" / "SpaceWorld");
    fs::create_directories(fs::path(dir_) / "paid" / "RainyWorld");
    const Case cases[] = {
        {"BigWorld", {"LevelCore", "BigWorld"}, WorldId::BigWorld, "", "plain world"},
        {"BattleWorld", {"LevelCore", "StudioLight"}, WorldId::StudioLight, "", "old name of the studio"},
        {"SpaceWorld", {"LevelCore", "CustomWorld"}, WorldId::CustomWorld, "SpaceWorld", "space is a custom map"},
        {"RainyWorld", {"LevelCore", "CustomWorld"}, WorldId::CustomWorld, "RainyWorld", "rainy is a paid map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        loaded_.clear();
        // A new host for each case, so that none depends on whether the previous scene load left
        // the old one alive.
        host_ = GameObject::Create("host")->AddComponent<TestHost>();
        ASSERT_TRUE(SaveManager::Instance().LoadGameFromJson(LevelText(c.mapName), host_));
        StepFrames(2);
        EXPECT_EQ(loaded_, c.scenes);
        EXPECT_EQ(WorldSceneLoader::CurrentWorld(), c.world);
        EXPECT_EQ(SaveManager::Instance().CurrentCustomMapId, c.customId);
        EXPECT_TRUE(SaveManager::Instance().LoadAfterScene);
    }
    // The list is not cleared in the loop, so this covers all four cases.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SaveManagerTest, OtherVersionWarnsAndStillLoads) {
    // Only this key gets a template; other keys come back unchanged. {0} takes the version the
    // program expects and {1} the one found in the file.
    SaveManager::Instance().Localize = [](std::string_view key) {
        return key == "Slots.VersionMismatch" ? std::string("Expected version {0}, the file has {1}") : std::string(key);
    };
    ASSERT_TRUE(SaveManager::Instance().LoadGameFromJson(LevelText("BigWorld", 4), host_));
    StepFrames(2);
    EXPECT_EQ(messages_, (std::vector<std::string>{"Expected version 5, the file has 4"}));
    EXPECT_EQ(loaded_, (std::vector<std::string>{"LevelCore", "BigWorld"}));
    // The loaded save keeps the version it was read with; it is not raised to 5.
    EXPECT_EQ(SaveManager::Instance().LoadedSave.Version, 4);
}

TEST_F(SaveManagerTest, UnreadableOrUnplayableSavesLoadNothing) {
    SaveManager& sm = SaveManager::Instance();
    // A marker value, to tell an untouched save from one that was replaced or cleared.
    sm.LoadedSave.MapName = "kept";
    EXPECT_FALSE(sm.LoadGameFromJson("{ not json", host_));
    EXPECT_EQ(sm.LoadedSave.MapName, "kept") << "a failed parse keeps the previous save";
    EXPECT_FALSE(sm.LoadGameFromJson(LevelText("Undefined"), host_)) << "no scene of its own";
    EXPECT_FALSE(sm.LoadGameFromJson(LevelText("Atlantis"), host_));
    // Steps frames before looking, so a scene load put off to a later frame would be noticed too.
    StepFrames(2);
    EXPECT_TRUE(loaded_.empty());
}

// With CustomWorld the map id comes from the save itself, and no folder for "island" exists in the
// fresh directory. The message takes the id as {0} and the name as {1}.
TEST_F(SaveManagerTest, MissingCustomMapIsReported) {
    SaveManager::Instance().Localize = [](std::string_view) { return std::string("{0} ({1}) is not installed"); };
    LevelSave save = SmallLevelSave();
    save.MapName = "CustomWorld";
    save.CustomMapId = "island";
    save.CustomMapName = "Island";
    EXPECT_FALSE(SaveManager::Instance().LoadGameFromJson(SaveJson::Write(save), host_));
    StepFrames(2);
    EXPECT_EQ(messages_, (std::vector<std::string>{"island (Island) is not installed"}));
    EXPECT_TRUE(loaded_.empty());
    // The id is set even though the load was refused.
    EXPECT_EQ(SaveManager::Instance().CurrentCustomMapId, "island");
}

TEST_F(SaveManagerTest, SlotFilesLoadWithTheirNames) {
    const std::string plain = *SaveManager::GetPlainSavePath("old_garage", 5);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the load below opens the file. The leading byte order mark must not stop the load.
    std::ofstream(plain) << "\xEF\xBB\xBF" << LevelText("StudioLight");
    ASSERT_TRUE(SaveManager::Instance().LoadPlainSaveFile(plain, host_));
    // The slot name itself holds an underscore, so cutting the file name at the first one would
    // give just "old".
    EXPECT_EQ(SaveManager::Instance().SaveName, "old_garage");

    const std::string path = *SaveManager::GetSavePath("garage", 5);
    std::string error;
    ASSERT_TRUE(SaveSlotFiles::WriteCompressed(path, LevelText("BigWorld"), &error)) << error;
    ASSERT_TRUE(SaveManager::Instance().LoadCompressedSaveFile(path, host_));
    EXPECT_EQ(SaveManager::Instance().SaveName, "garage");
    EXPECT_EQ(SaveManager::Instance().LoadedSave.GroundRoot->Multiblocks.size(), 2u);

    const auto read = SaveManager::ReadLevelSave(path);
    ASSERT_TRUE(read) << read.error;
    EXPECT_FALSE(SaveManager::Instance().LoadCompressedSaveFile(dir_ + "/none_5_bms.txt", host_));
    // A failed load must not leave an empty file behind that would later be listed as a slot.
    EXPECT_FALSE(fs::exists(dir_ + "/none_5_bms.txt"));
}

// Two writes are started without waiting in between, and the later one must win. One action serves
// both: CloseProgress runs for each write, but AfterSaveAction is used up by its first call.
TEST_F(SaveManagerTest, WriteReplacesTheSlotDropsThePlainFileAndReportsSuccess) {
    SaveManager& sm = SaveManager::Instance();
    sm.SaveName = "garage";
    std::ofstream(*SaveManager::GetPlainSavePath("garage", 5)) << "{}";
    std::vector<bool> outcomes;
    int closed = 0;
    sm.CloseProgress = [&] { ++closed; };
    sm.AfterSaveAction = [&](bool saved) { outcomes.push_back(saved); };
    LevelSave first = SmallLevelSave();
    first.MapName = "first";
    sm.WriteLevelSave(first);
    LevelSave second = SmallLevelSave();
    second.MapName = "second";
    sm.WriteLevelSave(second);  // queued behind the first, never interleaved
    // Waiting for an empty queue as well makes sure a second outcome or a message still on its way
    // would be seen. It also keeps callbacks that refer to this test's locals from running after
    // it has ended.
    ASSERT_TRUE(StepUntil([&] { return closed == 2 && MainThreadQueue::pendingCount() == 0; }));
    EXPECT_EQ(outcomes, (std::vector<bool>{true})) << "the action runs once";
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(fs::exists(*SaveManager::GetPlainSavePath("garage", 5)));
    const auto read = SaveManager::ReadLevelSave(*SaveManager::GetSavePath("garage", 5));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->MapName, "second");
    // The list gives the bare slot name, without version or file ending.
    EXPECT_EQ(SaveManager::ListSaveNames(), (std::vector<std::string>{"garage"}));
}

TEST_F(SaveManagerTest, FailedWriteKeepsTheOldSlotAndTellsTheCaller) {
    SaveManager& sm = SaveManager::Instance();
    sm.SaveName = "garage";
    const std::string plain = *SaveManager::GetPlainSavePath("garage", 5);
    std::ofstream(plain) << "{}";
    // A folder where the slot file should go makes the final rename fail.
    fs::create_directories(fs::path(*SaveManager::GetSavePath("garage", 5)) / "blocker");
    std::vector<bool> outcomes;
    sm.AfterSaveAction = [&](bool saved) { outcomes.push_back(saved); };
    sm.WriteLevelSave(SmallLevelSave());
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, (std::vector<bool>{false}));
    EXPECT_EQ(messages_, (std::vector<std::string>{std::string(SaveManager::kCompressFailedMessage)}));
    // The plain file may go only after the new slot is in place, otherwise a failed write would
    // lose both.
    EXPECT_TRUE(fs::exists(plain)) << "the older plain slot stays when the write failed";

    outcomes.clear();
    messages_.clear();
    sm.SaveName = "../escape";
    // Set again because the first write has already used up the action.
    sm.AfterSaveAction = [&](bool saved) { outcomes.push_back(saved); };
    sm.WriteLevelSave(SmallLevelSave());
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, (std::vector<bool>{false}));
    // Joined to the data path, the name would land one level up, so that is where the check looks.
    EXPECT_FALSE(fs::exists(fs::path(dir_).parent_path() / "escape_5_bms.txt"));
}

// Tests both sides of the limit: 221 bytes are accepted and 222 refused. A refusal sends a message
// and leaves the current name alone.
TEST_F(SaveManagerTest, SlotNamesTooLongToSaveAreRefusedWhereGiven) {
    SaveManager& sm = SaveManager::Instance();
    sm.SaveName = "garage";
    const std::string tooLong(222, 'n');
    EXPECT_FALSE(sm.SetSaveName(tooLong));
    EXPECT_EQ(sm.SaveName, "garage");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "The name is too long: at most 221 bytes, this one has 222.");
    EXPECT_TRUE(sm.SetSaveName(std::string(221, 'n')));
    EXPECT_EQ(sm.SaveName, std::string(221, 'n'));

    // A name set some other way is refused at the write with the same reason, not a compression failure.
    messages_.clear();
    // Assigning the member directly goes round the check in SetSaveName, so the write has to do
    // its own.
    sm.SaveName = tooLong;
    std::vector<bool> outcomes;
    sm.AfterSaveAction = [&](bool saved) { outcomes.push_back(saved); };
    sm.WriteLevelSave(SmallLevelSave());
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, (std::vector<bool>{false}));
    EXPECT_EQ(messages_, (std::vector<std::string>{"The name is too long: at most 221 bytes, this one has 222."}));
}

// Texts that are not UTF-8 (a mod's name from a peer, a sign) used to make a slot that never read back
// behind a success message; they are written as U+FFFD and the slot reads back, also for Python.
TEST_F(SaveManagerTest, BrokenUtf8TextSavesReportsSuccessAndReadsBack) {
    SaveManager& sm = SaveManager::Instance();
    ASSERT_TRUE(sm.SetSaveName("utf"));
    LevelSave save = SmallLevelSave();
    SimpleModBlockSave& mod = *save.DynamicRoots.at(0).Multiblocks.at(1).SimpleModBlock;
    mod.modname = "Lamp\xFF";
    // The first two bytes of a three-byte sequence. Each is replaced by itself, so two U+FFFD are
    // expected, six bytes in all.
    mod.modinfo = "cut \xE2\x82";
    std::vector<bool> outcomes;
    sm.AfterSaveAction = [&](bool saved) { outcomes.push_back(saved); };
    sm.WriteLevelSave(save);
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, (std::vector<bool>{true}));
    EXPECT_TRUE(messages_.empty());
    const std::string path = *SaveManager::GetSavePath("utf", 5);
    const auto read = SaveManager::ReadLevelSave(path);
    ASSERT_TRUE(read) << read.error;
    const SimpleModBlockSave& back = *read.value->DynamicRoots.at(0).Multiblocks.at(1).SimpleModBlock;
    EXPECT_EQ(back.modname, "Lamp\xEF\xBF\xBD");
    EXPECT_EQ(back.modinfo, "cut \xEF\xBF\xBD\xEF\xBF\xBD");

    // Reads the slot with Python's own gzip, UTF-8 and JSON code, so a mistake shared by this
    // program's writer and reader would still show. Strict decoding raises an error at the first
    // bad byte.
    const std::string script = dir_ + "/check.py";
    std::ofstream(script) << R"(import gzip, json, sys
d = json.loads(gzip.decompress(open(sys.argv[1], 'rb').read()).decode('utf-8', 'strict'))
m = d['DynamicRoots'][0]['Multiblocks'][1]['SimpleModBlock']
assert m['modname'] == 'Lamp\ufffd' and m['modinfo'] == 'cut \ufffd\ufffd', m
print('ok')
)";
    // Error output goes to the same file, so a Python traceback appears in the test's failure
    // message.
    const std::string cmd = std::string(BRICKMOR_PYTHON) + " " + script + " " + path + " > " + dir_ + "/out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream out(dir_ + "/out.txt");
    const std::string output((std::istreambuf_iterator<char>(out)), {});
    EXPECT_EQ(rc, 0) << output;
    EXPECT_EQ(output, "ok\n");
}

TEST_F(SaveManagerTest, DownloadedSaveLoadsUnderATimeName) {
    // tm counts years from 1900 and months from 0, so month 11 is December and appears as 12 in
    // the name. The order is month, day, year, then hour and minute, each padded to two digits:
    // minute 5 gives 05.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 26;
    t.tm_hour = 9;
    t.tm_min = 5;
    EXPECT_EQ(SaveManager::SlotNameForTime(t), "12-26-2026--09-05");

    FakeHttp http;
    HttpResponse ok;
    ok.status = 200;
    // The reply body is compressed like a slot, so the download has to unpack it before parsing.
    const auto member = StringCompressor::CompressMember(LevelText("StudioLight"));
    ok.body.assign(member.begin(), member.end());
    http.SetResponse(HttpMethod::Get, "http://127.0.0.1/save.gz", ok);
    SaveManager::Instance().Http = &http;
    SaveManager::Instance().DownloadSave("http://127.0.0.1/save.gz", host_);
    StepFrames(3);
    EXPECT_EQ(loaded_, (std::vector<std::string>{"LevelCore", "StudioLight"}));
    // The name comes from the time of the run, so only its length of 17 characters can be
    // compared.
    EXPECT_EQ(SaveManager::Instance().SaveName.size(), std::string("12-26-2026--09-05").size());
    // Downloading gives the save a name but writes no slot; that waits for the player's next save.
    EXPECT_FALSE(fs::exists(*SaveManager::GetSavePath(SaveManager::Instance().SaveName, 5)));
}

namespace {

// The save benchmark's mix: wood, painted cubes, wired switches, gates, grounded metal, half of them on
// the ground Root and half on one machine.
LevelSave MixLevel(int items) {
    // Even indexes go to the ground and odd ones to the machine, so 100,000 items give two lists
    // of 50,000. Both new Roots replace those of the small level, which makes the item total
    // exactly the number asked for.
    LevelSave save = SmallLevelSave();
    RootSave ground, machine;
    ground.GUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    machine.GUID = "b5f6e7d8-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    for (int i = 0; i < items; ++i) {
        (i % 2 ? machine : ground).Multiblocks.push_back(MixedItem(i));
    }
    save.GroundRoot = std::move(ground);
    save.DynamicRoots = {std::move(machine)};
    return save;
}

}  // namespace

TEST_F(SaveManagerTest, AHundredThousandItemLevelSavesAndReopens) {
    // Once written without complaint and then refused by the reader (106 MB of text).
    SaveManager& sm = SaveManager::Instance();
    sm.SaveName = "big";
    sm.WriteLevelSave(MixLevel(100'000));
    // Only the file matters here, so waiting for the writer is enough and no frames need to be
    // stepped.
    sm.WaitForWrites();
    const auto read = SaveManager::ReadLevelSave(*SaveManager::GetSavePath("big", 5));
    ASSERT_TRUE(read) << read.error;
    ASSERT_TRUE(read.value->GroundRoot);
    ASSERT_EQ(read.value->DynamicRoots.size(), 1u);
    EXPECT_EQ(read.value->GroundRoot->Multiblocks.size() + read.value->DynamicRoots[0].Multiblocks.size(), 100'000u);
    // The last item has index 99999, which is 1869f in hexadecimal. It is odd, so it is the last
    // one of the machine.
    EXPECT_TRUE(read.value->DynamicRoots[0].Multiblocks.back().GUID.value_or("").ends_with("-00000001869f"));
}

TEST_F(SaveManagerTest, ALevelTheReaderWouldRefuseIsNeverWrittenAndTheSlotStays) {
    SaveManager& sm = SaveManager::Instance();
    sm.SaveName = "garage";
    bool first = false;
    sm.AfterSaveAction = [&](bool saved) { first = saved; };
    // Puts a good slot in place first, whose bytes are compared after each refused write.
    sm.WriteLevelSave(SmallLevelSave());
    ASSERT_TRUE(StepUntil([&] { return first; }));
    const std::string path = *SaveManager::GetSavePath("garage", 5);
    const auto bytes = Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes);

    // A block's data, far past the limit (what a script's data store once grew to); a machine of more
    // parts than a Root's list keeps.
    LevelSave tooLarge = SmallLevelSave();
    MultiblockSave mod;
    mod.ItemType = ItemType::SimpleModBlock;
    mod.SimpleModBlock = SimpleModBlockSave{};
    // This string alone fills the whole limit, so the names and brackets around it push the text
    // over.
    mod.SimpleModBlock->modinfo.assign(SaveJson::kMaxTextBytes, 'x');
    tooLarge.DynamicRoots.push_back(RootSave{});
    tooLarge.DynamicRoots.back().Multiblocks.push_back(std::move(mod));
    LevelSave tooMany = SmallLevelSave();
    tooMany.DynamicRoots.push_back(RootSave{});
    // One more than the list limit, so 131073 parts that are otherwise empty.
    tooMany.DynamicRoots.back().Multiblocks.resize(SaveJson::kMaxListItems + 1);
    struct Case {
        const char* name;
        // A pointer, so that building the list of cases does not copy these very large levels.
        LevelSave* save;
        const char* why;
    };
    for (const Case& c : {Case{"text", &tooLarge, "larger than 256 MB"}, Case{"parts", &tooMany, "more than 131072"}}) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        std::vector<bool> outcomes;
        sm.AfterSaveAction = [&](bool saved) { outcomes.push_back(saved); };
        // Moves the level into the call to avoid another copy; it is not used again afterwards.
        sm.WriteLevelSave(std::move(*c.save));
        // The outcome and the message may arrive separately, so the queue must be empty before the
        // messages are counted.
        ASSERT_TRUE(StepUntil([&] { return !outcomes.empty() && MainThreadQueue::pendingCount() == 0; }));
        EXPECT_EQ(outcomes, (std::vector<bool>{false}));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("too large to save"), std::string::npos) << messages_[0];
        EXPECT_NE(messages_[0].find(c.why), std::string::npos) << messages_[0];
        EXPECT_EQ(Files::ReadAllBytes(path), bytes) << "the slot keeps its last save";
    }
}
