/*
 * Checks the typed values of PlayerPrefs and the JSON file behind them. The values are state of
 * the whole process, so the fixture unloads them around each test and points the data path at a
 * folder of its own. The usual path is to set values or write the file by hand, Save, Unload to
 * forget what is in memory, and then read, which loads the file again. Unload writes nothing:
 * changes last only through Save or the handler that runs at a normal exit.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "TempDir.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Unload();
        Application::SetPersistentDataPath(dir_.path().string());
    }
    // Unloading comes first, so no unsaved value is left for the exit handler to write after the
    // folder is gone. dir_ is destroyed after TearDown and still exists here.
    void TearDown() override {
        PlayerPrefs::Unload();
        Application::SetPersistentDataPath("");
    }
    // The tests read and write this file directly, so the name must match the one PlayerPrefs
    // uses.
    std::filesystem::path file() const { return dir_ / "prefs.json"; }

    TempDir dir_;
};

// The script is passed to the shell in single quotes, so it must not contain one itself. Error
// output is merged in, so a Python failure shows up in the text that the caller compares.
std::string RunPython(const std::string& script) {
    const std::string cmd = std::string(BRICKMOR_PYTHON) + " -c '" + script + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) return "<popen failed>";
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    pclose(pipe);
    return out;
}

}  // namespace

TEST_F(PlayerPrefsTest, RoundTripThroughTheFileKeepsTypesApart) {
    PlayerPrefs::SetInt("tier", 3);
    PlayerPrefs::SetFloat("masterVol", 0.75f);
    // A whole number on purpose: it must stay a float in the file, or it would come back as an int
    // after the reload.
    PlayerPrefs::SetFloat("whole", 2.0f);
    PlayerPrefs::SetString("nick", "Bj\xC3\xB6rn \"quoted\"");
    ASSERT_TRUE(PlayerPrefs::Save());

    // Forgets the values in memory, so the checks below see what the file holds.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("tier"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("masterVol"), 0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("nick"), "Bj\xC3\xB6rn \"quoted\"");
    EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1) << "a float key is not an int";
    EXPECT_EQ(PlayerPrefs::GetString("tier", "d"), "d") << "an int key is not a string";
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
    EXPECT_TRUE(PlayerPrefs::HasKey("nick"));

    PlayerPrefs::DeleteKey("nick");
    EXPECT_FALSE(PlayerPrefs::HasKey("nick"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("tier"));
}

TEST_F(PlayerPrefsTest, FileIsPlainJsonForOtherReaders) {
    PlayerPrefs::SetInt("languageset", 1);
    PlayerPrefs::SetFloat("SFXVol", -12.5f);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string out = RunPython("import json,sys; d=json.load(open(\"" + file().string() +
                                      "\")); print(d[\"languageset\"], d[\"SFXVol\"])");
    // -12.5 is exact in binary and prints short. A value such as 0.1f, widened to double, is
    // 0.10000000149 and would not compare so simply.
    EXPECT_EQ(out, "1 -12.5\n");
}

TEST_F(PlayerPrefsTest, CorruptFileIsLoggedIgnoredAndKeptUntilSave) {
    // Starts with a readable "tier": 3, so getting the default 7 below shows that no part of a
    // broken file is used.
    const std::string garbage = "{\"tier\": 3,,, not json";
    ASSERT_TRUE(Files::WriteAllText(file(), garbage));
    Debug::SetStderrEnabled(false);
    std::vector<std::string> errors;
    CallbackToken token = Application::AddLogCallback([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });

    // This first read loads the file and logs the one error.
    EXPECT_EQ(PlayerPrefs::GetInt("tier", 7), 7);
    EXPECT_EQ(errors.size(), 1u);
    PlayerPrefs::SetInt("tier", 4);
    PlayerPrefs::Unload();  // dropped without Save: the file must be as it was
    EXPECT_EQ(Files::ReadAllText(file()).value(), garbage);

    // The file is still corrupt after Unload, so Save has to put it aside before it writes the new
    // one.
    PlayerPrefs::SetInt("tier", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    Debug::SetStderrEnabled(true);
    EXPECT_EQ(Files::ReadAllText(dir_ / "prefs.json.bad").value(), garbage) << "the unreadable file is kept aside";
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("tier"), 5);
}

// Only a flat object of strings, integers and floats is read; anything else takes the corrupt-file path
// whole. A deep nesting used to be kept and then crash the indented rewrite at every exit.
TEST_F(PlayerPrefsTest, ValuesPrefsNeverStoreMakeTheFileCorrupt) {
    const std::string deep = "{\"k\": " + std::string(20000, '[') + std::string(20000, ']') + "}";
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"[1, 2, 3]", "not an object"},
        {"{\"tier\": 3, \"nested\": {\"a\": 1}}", "an object inside"},
        {"{\"tier\": 3, \"list\": [1]}", "an array value"},
        {"{\"tier\": 3, \"on\": true}", "a boolean"},
        {"{\"tier\": 3, \"gone\": null}", "null"},
        {"{\"tier\": 3, \"big\": 1e999}", "a float beyond double"},
        {deep, "20,000 levels of nesting"},
    };
    Debug::SetStderrEnabled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerPrefs::Unload();
        // Removes the copy from the case before, so a match below can only come from this round's
        // Save.
        std::filesystem::remove(dir_ / "prefs.json.bad");
        ASSERT_TRUE(Files::WriteAllText(file(), c.text));
        EXPECT_EQ(PlayerPrefs::GetInt("tier", 7), 7) << "nothing of the file is kept";
        PlayerPrefs::SetInt("tier", 4);
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(Files::ReadAllText(dir_ / "prefs.json.bad").value(), c.text);
        // The exact text shows that only the new key was written, indented by two spaces and ended
        // by a newline.
        EXPECT_EQ(Files::ReadAllText(file()).value(), "{\n  \"tier\": 4\n}\n");
    }
    Debug::SetStderrEnabled(true);
}

TEST_F(PlayerPrefsTest, FlatValuesOfEveryStoredKindAreRead) {
    ASSERT_TRUE(Files::WriteAllText(file(), "{\"i\": -3, \"u\": 7, \"f\": 0.5, \"s\": \"x\", \"i\": 4}"));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 4) << "a repeated key keeps its last value";
    EXPECT_EQ(PlayerPrefs::GetInt("u"), 7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
}

TEST_F(PlayerPrefsTest, FollowsTheDataFolder) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    TempDir other;
    // There is no Unload here: the changed path alone must make PlayerPrefs drop the old values
    // and look in the new folder.
    Application::SetPersistentDataPath(other.path().string());
    EXPECT_FALSE(PlayerPrefs::HasKey("a")) << "another data folder has its own prefs";
    Application::SetPersistentDataPath(dir_.path().string());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreWrittenAtExit) {
    // The child gets a copy of the memory but shares the folder on disk, so its file can be read
    // here afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs::SetInt("tier", 9);  // no Save: the exit handler must write it
        // std::exit runs the exit handlers, which _exit would skip. It does not destroy the
        // fixture, so the child leaves the shared folder in place for the parent.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if a signal ended the child, such as a crash inside the exit handler.
    ASSERT_TRUE(WIFEXITED(status));
    // Drops what the parent may hold, so the value comes from the child's file.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("tier"), 9);
}
