/*
 * Builds real zip archives, installs them into a throwaway folder under the system's temp
 * directory and compares the disk afterwards. Zip() has Python write the archive,
 * MapArchive::Install() unpacks it into a folder under maps, and Tree() lists what remains so that
 * a stray file fails the comparison. The tests cover a successful install over a half-written
 * folder and refused archives, which must leave the installed map as it was.
 */
#include "saves/catalog/MapArchive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Debug.h"
#include "tests/saves/catalog/PythonZip.h"

namespace fs = std::filesystem;

namespace {

class MapArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        // The process id and the test's name keep runs that share the temp directory apart.
        root_ = fs::temp_directory_path() /
                ("maparchive-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by a killed run could already carry this name.
        fs::remove_all(root_);
        fs::create_directories(root_ / "downloads");
        fs::create_directories(root_ / "maps");
    }
    void TearDown() override {
        fs::remove_all(root_);
        Debug::SetStderrEnabled(true);
    }
    // downloads/<name>.zip made by Python's zipfile.
    fs::path Zip(const std::string& name, const std::string& entries) {
        const fs::path zip = root_ / "downloads" / (name + ".zip");
        // PythonZip() puts its script and output straight into root_ and deletes both, so Tree()
        // does not meet them.
        const std::string bytes = PythonZip(root_, entries);
        std::ofstream(zip, std::ios::binary) << bytes;
        return zip;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Everything under the test folder but the archives and the helper script.
    std::vector<std::string> Tree() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            const std::string rel = fs::relative(e.path(), root_).string();
            if (rel.starts_with("downloads/") && rel.ends_with(".zip")) continue;
            if (rel == "downloads") continue;
            out.push_back(rel);
        }
        // Directory iteration has no fixed order, and the tests compare the list with a sorted
        // one.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path root_;
};

const char* kForest =
    "z.writestr('info.json', '{\"name\": \"Forest\"}')\nz.writestr('preview.png', 'png')\n"
    "z.writestr('Linux/', '')\nz.writestr('Linux/scene', '{}')";

TEST_F(MapArchiveTest, InstallsAndReplacesAHalfFolderFromAnInterruptedRun) {
    const fs::path target = root_ / "maps" / "Forest";
    fs::create_directories(target / "Linux");
    std::ofstream(target / "Linux" / "scene") << "half";
    std::ofstream(target / "stale.txt") << "from an older version";
    std::string error;
    ASSERT_TRUE(MapArchive::Install(Zip("Forest-Linux", kForest), target, &error)) << error;
    EXPECT_EQ(Read(target / "Linux" / "scene"), "{}");
    EXPECT_TRUE(fs::is_regular_file(target / "info.json"));
    EXPECT_FALSE(fs::exists(target / "stale.txt")) << "the folder is the archive's, nothing older mixed in";
    EXPECT_EQ(Tree(), (std::vector<std::string>{"maps", "maps/Forest", "maps/Forest/Linux", "maps/Forest/Linux/scene",
                                                "maps/Forest/info.json", "maps/Forest/preview.png"}))
        << "no staging folder stays behind";
}

TEST_F(MapArchiveTest, AHostileOrBrokenArchiveWritesNothingAndKeepsTheInstalledMap) {
    const fs::path target = root_ / "maps" / "Forest";
    std::string error;
    ASSERT_TRUE(MapArchive::Install(Zip("good", kForest), target, &error)) << error;
    // The link entry is made by hand: with create_system 3 (Unix) the upper 16 bits of
    // external_attr hold the file mode, and 0o120777 marks a symlink. The entry's content, /etc,
    // is the link's target.
    const std::string link =
        "i = zipfile.ZipInfo('link')\ni.create_system = 3\ni.external_attr = (0o120777 << 16)\nz.writestr(i, '/etc')";
    struct Case {
        const char* name;
        std::string entries;
    };
    const Case cases[] = {
        {"dotdot", "z.writestr('info.json', '{}')\nz.writestr('../evil', 'x')"},
        {"absolute", "z.writestr('info.json', '{}')\nz.writestr('/tmp/evil-" + std::to_string(getpid()) + "', 'x')"},
        {"symlink", "z.writestr('info.json', '{}')\n" + link},
        {"too_many", "for i in range(12): z.writestr('f%d' % i, 'x')"},
        {"too_large", "z.writestr('info.json', '{}')\nz.writestr('big', b'\\0' * (1 << 20))"},
    };
    // Set low so that small archives cross them: too_many holds 12 entries against 10, and big
    // unpacks to 1048576 bytes against 65536. Its zeros deflate to far less than that limit, so
    // only the unpacked size can give it away.
    ZipExtractor::Limits limits;
    limits.maxEntries = 10;
    limits.maxEntryBytes = 1 << 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the message of the previous case cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(MapArchive::Install(Zip(c.name, c.entries), target, limits, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Read(target / "Linux" / "scene"), "{}") << "the earlier map intact";
        EXPECT_FALSE(fs::exists(root_ / "maps" / "evil"));
        EXPECT_FALSE(fs::exists(root_ / "evil"));
        EXPECT_FALSE(fs::exists("/tmp/evil-" + std::to_string(getpid())));
        EXPECT_FALSE(fs::exists(target / "f0"));
    }
    // A transfer cut midway: the archive's tail is missing.
    const fs::path cut = Zip("cut", "z.writestr('info.json', '{}')\nz.writestr('Linux/scene', 'y' * 100000)");
    // A zip is read from the directory at its end, so halving the file removes the part that lists
    // the entries.
    fs::resize_file(cut, fs::file_size(cut) / 2);
    EXPECT_FALSE(MapArchive::Install(cut, root_ / "maps" / "Cut", &error));
    EXPECT_FALSE(fs::exists(root_ / "maps" / "Cut")) << "no partial folder";
    EXPECT_EQ(Tree(), (std::vector<std::string>{"maps", "maps/Forest", "maps/Forest/Linux", "maps/Forest/Linux/scene",
                                                "maps/Forest/info.json", "maps/Forest/preview.png"}));
}

}  // namespace
