/*
 * Exercises save slot files against a real folder: how a name and version become a path and back,
 * which names are refused, how the folder is listed and cleaned, and how text survives being
 * written and read. Each fixture test gets its own temporary folder, set as the persistent data
 * path, so SaveSlotFiles works on exactly what the test put there. Raw files come from Touch,
 * which controls content and age, while the round trips write through SaveSlotFiles and read the
 * result back. Level text comes from SmallLevelSave, whose values the Python check repeats.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SaveTestData.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "saves/SaveJson.h"
#include "saves/SaveSlotFiles.h"

namespace fs = std::filesystem;

namespace {

class SaveSlotFilesTest : public ::testing::Test {
protected:
    // The data path is process-wide state, so it is set anew for each test and cleared in
    // TearDown; otherwise a later test would resolve slots in a folder that is already deleted.
    void SetUp() override {
        dir_ = MakeTempDir("slots");
        Application::SetPersistentDataPath(dir_);
    }
    void TearDown() override {
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
    }
    // Writes a file straight into the test folder and backdates it by `ageSeconds`. The stream is
    // a temporary that closes at the end of its statement, so the flush cannot overwrite the write
    // time set after it. Subfolders in `name` must already exist.
    void Touch(const std::string& name, std::string_view content, int ageSeconds) {
        const auto path = fs::path(dir_) / name;
        std::ofstream(path, std::ios::binary) << content;
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    }
    std::string dir_;
};

}  // namespace

TEST_F(SaveSlotFilesTest, PathsAndNamesFollowTheSlotScheme) {
    EXPECT_EQ(SaveSlotFiles::GetSavePath("garage", 5), dir_ + "/garage_5_bms.txt");
    EXPECT_EQ(SaveSlotFiles::GetPlainSavePath("garage", 5), dir_ + "/garage_5_sss.txt");
    EXPECT_EQ(SaveSlotFiles::SaveNameFromCompressedPath(dir_ + "/a_b_5_bms.txt"), "a_b");
    EXPECT_EQ(SaveSlotFiles::SaveNameFromPlainPath("a_b_5_sss.txt"), "a_b");
    // A level file that is no slot's (opened by its path) keeps a name to save under.
    EXPECT_EQ(SaveSlotFiles::SaveNameFromPlainPath("/levels/car.json"), "car");
    // The listed name stops at the first underscore, so "a_b" is listed as "a", while the save
    // name above keeps everything before the version.
    EXPECT_EQ(SaveSlotFiles::ListedName(dir_ + "/a_b_5_bms.txt"), "a");
}

// Parsing works from the end: the ending goes first, then the version after the last remaining
// underscore, and what is left is the name, underscores included. "my_red_car_5_sss.txt" gives
// "my_red_car" and 5. A version must be a plain non-negative number that fits int32_t, which
// 99999999999 does not.
TEST_F(SaveSlotFilesTest, ASlotFileSplitsIntoNameAndVersionAtItsLastUnderscores) {
    struct Case {
        const char* file;
        std::optional<std::string> name;
        int32_t version;
        bool compressed;
    };
    const Case cases[] = {
        {"a_5_bms.txt", "a", 5, true},
        {"my_red_car_5_sss.txt", "my_red_car", 5, false},
        {"old_4_bms.txt", "old", 4, true},
        {"big_12_bms.txt", "big", 12, true},
        {"x_y_bms.txt", std::nullopt, 0, false},    // the version part is no number
        {"x_-1_bms.txt", std::nullopt, 0, false},
        {"_5_bms.txt", std::nullopt, 0, false},     // no name
        {"5_bms.txt", std::nullopt, 0, false},
        {"a_5_bms.txt.bak", std::nullopt, 0, false},
        {"a_99999999999_bms.txt", std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        const auto slot = SaveSlotFiles::ParseSlotFile(dir_ + "/" + c.file);
        ASSERT_EQ(slot.has_value(), c.name.has_value()) << c.file;
        // Refused files end here, so the version and flag in their rows are fillers that are not
        // compared.
        if (!slot) continue;
        EXPECT_EQ(slot->Name, *c.name) << c.file;
        EXPECT_EQ(slot->Version, c.version) << c.file;
        EXPECT_EQ(slot->Compressed, c.compressed) << c.file;
    }
    // The listing applies the same parsing: "my_car" keeps its underscore, and the file whose
    // version part is "y" is left out.
    Touch("my_car_5_bms.txt", "x", 0);
    Touch("x_y_bms.txt", "x", 0);
    EXPECT_EQ(SaveSlotFiles::ListSlotNames(), std::vector<std::string>{"my_car"});
}

TEST_F(SaveSlotFilesTest, NamesThatLeaveTheFolderAreRefused) {
    // Covers the empty name, both kinds of slash, an absolute path, a control character and the
    // two dot folders. Both path builders must answer with no value rather than a corrected name.
    for (const char* bad : {"", "../x", "sub/x", "..\\x", "a\nb", "/abs", "..", "."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SaveSlotFiles::GetSavePath(bad, 5).has_value());
        EXPECT_FALSE(SaveSlotFiles::GetPlainSavePath(bad, 5).has_value());
    }
}

// A name is refused where it is given when the temporary of its file would pass the file-name limit; the
// longest accepted name really saves, temporary and all.
TEST_F(SaveSlotFilesTest, NamesTooLongForTheTemporaryAreRefusedWithTheReason) {
    // A whole slot file name may have 231 bytes. The ending "_5_bms.txt" takes 10, which leaves
    // 221 for the name.
    const size_t longest = 231 - std::string_view("_5_bms.txt").size();
    const std::string fits(longest, 'a');
    EXPECT_EQ(SaveSlotFiles::SlotNameProblem(fits, 5), "");
    std::string error;
    ASSERT_TRUE(SaveSlotFiles::WriteCompressed(*SaveSlotFiles::GetSavePath(fits, 5), "{}", &error)) << error;
    EXPECT_EQ(SaveSlotFiles::ReadCompressed(*SaveSlotFiles::GetSavePath(fits, 5)).text, "{}");

    struct Case {
        std::string name;
        std::string_view ending;
        const char* why;
    };
    // Grows by two bytes a turn until it passes 221, so it ends at 222 bytes but only 111
    // characters. A limit that counted characters would let it through.
    std::string accented;
    while (accented.size() <= longest) accented += "\xC3\xA9";  // bytes count, not characters
    const Case cases[] = {
        {fits + "b", "_5_bms.txt", "one byte past the slot limit"},
        {accented, "_5_bms.txt", "two-byte characters"},
        {std::string(300, 'x'), "_5_bms.txt", "the old failure: far past the limit"},
        {std::string(218, 'x'), "_blueprint.png", "a blueprint file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string problem = SaveSlotFiles::NameProblem(c.name, c.ending);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix of the message.
        EXPECT_EQ(problem.rfind("The name is too long: at most ", 0), 0u) << problem;
        EXPECT_NE(problem.find("this one has " + std::to_string(c.name.size())), std::string::npos) << problem;
    }
    EXPECT_FALSE(SaveSlotFiles::GetSavePath(fits + "b", 5).has_value());
    EXPECT_FALSE(SaveSlotFiles::GetPlainSavePath(fits + "b", 5).has_value());
    // The limit depends on the ending: "_blueprint.png" has 14 bytes, so 231 - 14 = 217 is the
    // longest name that fits, and the 218 in the table is one too many.
    EXPECT_EQ(SaveSlotFiles::NameProblem(std::string(217, 'x'), "_blueprint.png"), "");
    EXPECT_EQ(SaveSlotFiles::NameProblem("a/b", "_5_bms.txt"),
              "The name cannot hold a slash, a backslash or a control character.");
    // Found by fuzzing: a name the path check refuses must never pass as a name without a problem.
    EXPECT_EQ(SaveSlotFiles::NameProblem("h:", "_5_bms.txt"), "The name cannot start with a drive letter and a colon.");
    EXPECT_FALSE(SaveSlotFiles::GetSavePath("h:", 5).has_value());
}

// Temporaries left by interrupted writes go at the next start; those of a running writer, of other
// files, and anything merely alike stay.
TEST_F(SaveSlotFilesTest, StaleTemporariesOfSlotsAndBlueprintsAreRemovedAtStart) {
    // The child exits at once to provide a process id that is no longer in use. _exit skips the
    // exit handlers and stream flushing that the child inherited from the test program.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, the ended child remains a zombie and its id still belongs to a
    // process.
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(getpid());
    // The parent process is alive during the test, so its id stands for another writer that is
    // still at work.
    const std::string running = std::to_string(getppid());
    const std::vector<std::string> stale = {
        ".garage_5_bms.txt.tmp-" + dead + "-3",
        ".garage_5_sss.txt.tmp-" + dead + "-0",
        ".a_b_5_bms.txt.tmp-" + self + "-12",  // an earlier process with this id: nothing of ours runs yet
    };
    // Each name misses the pattern by one detail: no temporary at all, a live writer, another kind
    // of file, a counter that is no number, no counter, no leading dot, or a different marker than
    // ".tmp-".
    const std::vector<std::string> kept = {
        "garage_5_bms.txt",
        ".garage_5_bms.txt.tmp-" + running + "-1",
        ".prefs.json.tmp-" + dead + "-1",
        ".garage_5_bms.txt.tmp-" + dead + "-x",
        ".garage_5_bms.txt.tmp-" + dead,
        "garage_5_bms.txt.tmp-" + dead + "-1",
        ".garage_5_bms.txt.bak-" + dead + "-1",
    };
    // Blueprint pictures are written the same way, in their own folder.
    const std::vector<std::string> staleBlueprints = {
        "blueprints/.car_blueprint.png.tmp-" + dead + "-0",
        "blueprints/.a b_blueprint.png.tmp-" + self + "-4",
    };
    // The folder matters as well as the name: a slot temporary inside blueprints and a blueprint
    // temporary outside it both stay.
    const std::vector<std::string> keptBlueprints = {
        "blueprints/car_blueprint.png",
        "blueprints/.car_blueprint.png.tmp-" + running + "-1",
        "blueprints/.car.png.tmp-" + dead + "-1",
        "blueprints/.garage_5_bms.txt.tmp-" + dead + "-1",
        ".car_blueprint.png.tmp-" + dead + "-5",
    };
    fs::create_directories(fs::path(dir_) / "blueprints");
    for (const auto& name : stale) Touch(name, "partial", 0);
    for (const auto& name : kept) Touch(name, "keep", 0);
    for (const auto& name : staleBlueprints) Touch(name, "partial", 0);
    for (const auto& name : keptBlueprints) Touch(name, "keep", 0);
    // A directory with a perfectly matching stale name must survive, and it must not be counted.
    fs::create_directories(fs::path(dir_) / (".x_5_bms.txt.tmp-" + dead + "-2"));
    Debug::SetStderrEnabled(false);
    // Three slot temporaries and two blueprint temporaries make 5.
    EXPECT_EQ(SaveSlotFiles::RemoveStaleTemporaries(), 5);
    Debug::SetStderrEnabled(true);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(fs::path(dir_) / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(fs::path(dir_) / name)) << name;
    for (const auto& name : staleBlueprints) EXPECT_FALSE(fs::exists(fs::path(dir_) / name)) << name;
    for (const auto& name : keptBlueprints) EXPECT_TRUE(fs::exists(fs::path(dir_) / name)) << name;
    EXPECT_TRUE(fs::is_directory(fs::path(dir_) / (".x_5_bms.txt.tmp-" + dead + "-2")));
}

// The files that must be left out are the youngest, one second old, so a wrongly listed one would
// come first. The ages 10, 100 and 300 fix the order of the real slots, and "mid_x" is named "mid"
// because listed names end at the first underscore.
TEST_F(SaveSlotFilesTest, ListsSlotsNewestFirstAndNamesInFolderOrder) {
    Touch("old_5_sss.txt", "{}", 300);
    Touch("new_5_bms.txt", "x", 10);
    Touch("mid_x_5_bms.txt", "x", 100);
    Touch("notes.txt", "x", 1);               // no slot ending
    Touch("a_bms.txt.bak", "x", 1);           // ending not at the end
    Touch("twice_bms.txt_bms.txt", "x", 1);   // first occurrence is not the final one
    // A directory is not a slot, even when its name has the right form.
    fs::create_directory(fs::path(dir_) / "dir_5_bms.txt");
    const auto files = SaveSlotFiles::ListSaveFiles();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(fs::path(files[0]).filename(), "new_5_bms.txt");
    EXPECT_EQ(fs::path(files[1]).filename(), "mid_x_5_bms.txt");
    EXPECT_EQ(fs::path(files[2]).filename(), "old_5_sss.txt");
    EXPECT_EQ(SaveSlotFiles::ListSaveNames(), (std::vector<std::string>{"mid", "new", "old"}));
}

TEST_F(SaveSlotFilesTest, MissingFileIsNotFoundAndCreatesNothing) {
    const std::string path = *SaveSlotFiles::GetSavePath("ghost", 5);
    const auto read = SaveSlotFiles::ReadCompressed(path);
    EXPECT_EQ(read.status, SaveSlotFiles::Status::NotFound);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(SaveSlotFiles::ReadPlain(*SaveSlotFiles::GetPlainSavePath("ghost", 5)).status,
              SaveSlotFiles::Status::NotFound);
}

TEST_F(SaveSlotFilesTest, DamagedFilesFailWithoutText) {
    Debug::SetStderrEnabled(false);
    const std::string text = SaveJson::Write(SmallLevelSave());
    const std::string path = *SaveSlotFiles::GetSavePath("slot", 5);
    std::string error;
    ASSERT_TRUE(SaveSlotFiles::WriteCompressed(path, text, &error)) << error;
    std::string bytes;
    {
        // The surrounding block closes this stream before the loop below rewrites the same file.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        std::string content;
        const char* why;
    };
    std::string flipped = bytes;
    // A gzip member ends with four bytes of CRC and four of length, so the sixth byte from the end
    // lies inside the CRC. The compressed data itself stays intact, and only the checksum
    // comparison can notice the change.
    flipped[bytes.size() - 6] ^= 0x55;  // CRC no longer matches
    const Case cases[] = {
        {"{\"Version\": 5}", "plain text in a compressed slot"},
        {bytes.substr(0, bytes.size() / 2), "truncated member"},
        {flipped, "damaged trailer"},
        {"", "empty file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The stream closes with this statement, so the content is on disk before the read opens
        // the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        const auto read = SaveSlotFiles::ReadCompressed(path);
        EXPECT_EQ(read.status, SaveSlotFiles::Status::Failed);
        EXPECT_TRUE(read.text.empty());
        EXPECT_FALSE(read.error.empty());
    }
    Debug::SetStderrEnabled(true);
}

TEST_F(SaveSlotFilesTest, CompressedSlotRoundTripsAndReplacesTheOldFile) {
    Debug::SetStderrEnabled(false);
    const std::string path = *SaveSlotFiles::GetSavePath("slot", 5);
    Touch("slot_5_bms.txt", "previous", 50);
    // The addition makes the text invalid JSON with a non-ASCII letter: this layer must return the
    // bytes as given, without parsing them.
    const std::string text = SaveJson::Write(SmallLevelSave()) + " Zoë";
    std::string error;
    ASSERT_TRUE(SaveSlotFiles::WriteCompressed(path, text, &error)) << error;
    const auto read = SaveSlotFiles::ReadCompressed(path);
    ASSERT_EQ(read.status, SaveSlotFiles::Status::Ok) << read.error;
    EXPECT_EQ(read.text, text);
    // Nothing but the slot is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    // A write into a folder that does not exist fails and reports it.
    EXPECT_FALSE(SaveSlotFiles::WriteCompressed(dir_ + "/missing/x_5_bms.txt", text, &error));
    EXPECT_FALSE(error.empty());
    Debug::SetStderrEnabled(true);
}

TEST_F(SaveSlotFilesTest, PlainSlotSkipsByteOrderMark) {
    // The first three bytes are the UTF-8 byte order mark, and the text read back must start at
    // the brace.
    Touch("old_5_sss.txt", "\xEF\xBB\xBF{\"Version\": 5}", 0);
    const auto read = SaveSlotFiles::ReadPlain(*SaveSlotFiles::GetPlainSavePath("old", 5));
    ASSERT_EQ(read.status, SaveSlotFiles::Status::Ok);
    EXPECT_EQ(read.text, "{\"Version\": 5}");
}

TEST_F(SaveSlotFilesTest, PythonGzipAndJsonReadOurCompressedFile) {
    Debug::SetStderrEnabled(false);
    const std::string path = *SaveSlotFiles::GetSavePath("py", 5);
    std::string error;
    ASSERT_TRUE(SaveSlotFiles::WriteCompressed(path, SaveJson::Write(SmallLevelSave()), &error)) << error;
    Debug::SetStderrEnabled(true);
    const std::string script = dir_ + "/check.py";
    // The script compares the first ten bytes exactly, so a time stamp in the gzip header would
    // fail it. Its other checks mirror SmallLevelSave and must change with it; the key
    // 'EnalbleCollision' is spelled as it is written in the saves.
    std::ofstream(script) << R"(import gzip, json, sys
raw = open(sys.argv[1], 'rb').read()
assert raw[:10] == bytes([0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 4, 0]), raw[:10]
d = json.loads(gzip.decompress(raw).decode('utf-8'))
assert d['Version'] == 5 and d['MapName'] == 'BigWorld'
assert d['DynamicRoots'][0]['Mass'] == 20.0
assert d['DynamicRoots'][0]['Joint']['EnalbleCollision'] is False
assert d['GroundRoot']['Multiblocks'][0]['ItemType'] == 24
assert d['DynamicRoots'][0]['Multiblocks'][1]['SimpleModBlock']['dataInt'] == [{'Key': 'count', 'Value': 3}]
print('ok')
)";
    // Both output streams go into one file, so when a Python assertion fails its traceback appears
    // in the message of the checks below.
    const std::string cmd = std::string(BRICKMOR_PYTHON) + " " + script + " " + path + " > " + dir_ + "/out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream out(dir_ + "/out.txt");
    std::string output((std::istreambuf_iterator<char>(out)), {});
    EXPECT_EQ(rc, 0) << output;
    EXPECT_EQ(output, "ok\n");
}

