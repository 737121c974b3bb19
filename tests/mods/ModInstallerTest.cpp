/*
 * Installs zip archives built on the spot with Python into a fresh mods folder and checks what
 * ends up on disk. Zip makes an archive under the test's root, ModInstaller unpacks it under a mod
 * id, and Read compares the resulting files byte for byte. The cases cover installing over an
 * existing mod, refused archives and ids, and the listing and removal of installed folders.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ModTestFiles.h"
#include "mods/ModInstaller.h"

namespace fs = std::filesystem;

namespace {

class ModInstallerTest : public ModTestFolder {
protected:
    // Wraps the given Python statements between opening and closing the archive, so they can use
    // `z` directly; Zip("v1", ...) returns root()/v1.zip. EXPECT is used because gtest's ASSERT
    // macros need a function that returns void.
    fs::path Zip(const std::string& name, const std::string& entriesPython) {
        const std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1] + '/" + name +
                                   ".zip', 'w', zipfile.ZIP_DEFLATED)\n" + entriesPython + "\nz.close()\n";
        EXPECT_EQ(Python(script, root()), 0);
        return root() / (name + ".zip");
    }
    // A missing file reads as an empty string, so comparing with the expected text fails instead
    // of stopping the test.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(ModInstallerTest, ReinstallOverwritesTheArchivesFilesAndKeepsTheOthers) {
    const auto first = Zip("v1", "z.writestr('info.json', '{\"name\":\"A\"}')\nz.writestr('blocks/a.obj', 'v 1')");
    std::string error;
    ASSERT_TRUE(ModInstaller::Install(first, "cool", &error)) << error;
    EXPECT_EQ(Read(modsFolder() / "cool" / "blocks" / "a.obj"), "v 1");
    Write(modsFolder() / "cool" / "mine.txt", "player's own");

    // The second archive has no blocks/a.obj. That file must still read "v 1" afterwards, which
    // shows that the folder is overlaid and not replaced.
    const auto second = Zip("v2", "z.writestr('info.json', '{\"name\":\"B\"}')\nz.writestr('blocks/b.obj', 'v 2')");
    ASSERT_TRUE(ModInstaller::Install(second, "cool", &error)) << error;
    EXPECT_EQ(Read(modsFolder() / "cool" / "info.json"), "{\"name\":\"B\"}");
    EXPECT_EQ(Read(modsFolder() / "cool" / "blocks" / "a.obj"), "v 1");
    EXPECT_EQ(Read(modsFolder() / "cool" / "blocks" / "b.obj"), "v 2");
    EXPECT_EQ(Read(modsFolder() / "cool" / "mine.txt"), "player's own");
    // Nothing of the unpack is left beside the downloads.
    for (const auto& e : fs::directory_iterator(ModInstaller::DownloadsFolder()))
        ADD_FAILURE() << "left over: " << e.path();
}

TEST_F(ModInstallerTest, HostileArchivesAndIdsWriteNothingAndKeepTheEarlierMod) {
    const auto good = Zip("good", "z.writestr('info.json', '{\"name\":\"A\"}')");
    ASSERT_TRUE(ModInstaller::Install(good, "cool"));
    // In a zip made on Unix (create_system 3) the upper 16 bits of external_attr hold the file
    // mode. Octal 120777 marks a symbolic link, and the entry's content is the link's target.
    const std::string link =
        "i = zipfile.ZipInfo('link')\ni.create_system = 3\ni.external_attr = (0o120777 << 16)\nz.writestr(i, '/etc')";
    struct Case {
        const char* name;
        std::string entries;
    } archives[] = {
        {"dotdot", "z.writestr('info.json', 'new')\nz.writestr('../x', 'escaped')"},
        {"absolute", "z.writestr('info.json', 'new')\nz.writestr('/tmp/brickmor_escaped_x', 'escaped')"},
        {"symlink", "z.writestr('info.json', 'new')\n" + link},
    };
    // Each archive starts with an ordinary info.json holding "new". The installed one must still
    // name "A", so a refused archive may not leave even its acceptable entries behind.
    for (const Case& c : archives) {
        const auto zip = Zip(c.name, c.entries);
        std::string error;
        EXPECT_FALSE(ModInstaller::Install(zip, "cool", &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(Read(modsFolder() / "cool" / "info.json"), "{\"name\":\"A\"}") << c.name;
        EXPECT_FALSE(fs::exists(modsFolder() / "x")) << c.name;
        EXPECT_FALSE(fs::exists(modsFolder() / "cool" / "link")) << c.name;
    }
    EXPECT_FALSE(fs::exists("/tmp/brickmor_escaped_x"));
    // A cut transfer: the archive's end is missing.
    {
        // A zip keeps its central directory at the end, so the first half of the bytes has no list
        // of entries to unpack.
        std::string bytes = Read(good);
        Write(root() / "cut.zip", bytes.substr(0, bytes.size() / 2));
        EXPECT_FALSE(ModInstaller::Install(root() / "cut.zip", "other"));
        EXPECT_FALSE(fs::exists(modsFolder() / "other"));
    }
    // The archive is good here, so a refusal can come only from the id. An unusable id must also
    // give an empty archive path; "tools" is exempt from that second check.
    for (const char* id : {"..", ".", "a/b", "", "tools", "a\\b"}) {
        EXPECT_FALSE(ModInstaller::Install(good, id)) << id;
        EXPECT_TRUE(ModInstaller::ArchivePath(id).empty() || std::string(id) == "tools") << id;
    }
    // An iterator on an empty folder equals the end iterator, so this says that the mods folder
    // still has an entry.
    EXPECT_EQ(fs::directory_iterator(modsFolder()) == fs::directory_iterator(), false);
    int folders = 0;
    for (const auto& e : fs::directory_iterator(modsFolder())) folders += e.is_directory();
    EXPECT_EQ(folders, 1) << "only the first install";
}

TEST_F(ModInstallerTest, InstalledFoldersAreNewestFirstAndDeleteAllTakesToolsToo) {
    fs::create_directories(modsFolder() / "tools");
    // The pauses keep the folders' times apart, so newest first has one right answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fs::create_directories(modsFolder() / "older");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fs::create_directories(modsFolder() / "newer");
    Write(modsFolder() / "file.txt", "not a folder");
    fs::create_directories(root() / "outside");
    Write(root() / "outside" / "keep.txt", "x");
    // The link is made last and points at a real folder. It would head the list if links counted,
    // yet just three names are expected.
    fs::create_directory_symlink(root() / "outside", modsFolder() / "linked");

    const auto found = ModInstaller::FindInstalledMods();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(fs::path(found[0]).filename(), "newer");
    EXPECT_EQ(fs::path(found[1]).filename(), "older");
    EXPECT_EQ(fs::path(found[2]).filename(), "tools");

    ModInstaller::DeleteAllMods();
    EXPECT_TRUE(ModInstaller::FindInstalledMods().empty());
    EXPECT_FALSE(fs::exists(modsFolder() / "tools"));
    // fs::exists follows links, so a dangling link would pass here too; the check of keep.txt
    // below rules out that the target was deleted instead.
    EXPECT_FALSE(fs::exists(modsFolder() / "linked"));
    EXPECT_TRUE(fs::exists(root() / "outside" / "keep.txt")) << "a link is removed, never followed";

    Write(ModInstaller::DownloadsFolder() / "a.zip", "x");
    ModInstaller::ClearDownloads();
    EXPECT_FALSE(fs::exists(ModInstaller::DownloadsFolder() / "a.zip"));
}
