/*
 * Builds archives with Python's zipfile, unpacks them with ZipExtractor::Extract, and checks both
 * the returned code and what is left on disk. A return of 0 means success; the refusals tested are
 * bad entry names, symlinks, exceeded limits and a file that is no archive.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/ZipExtractor.h"
#include "ModTestFiles.h"

namespace {

namespace fs = std::filesystem;

class ZipExtractorTest : public ModTestFolder {
protected:
    // Makes root()/<name>.zip with Python's zipfile from a list of (entry name, text) and optional
    // symlink entries.
    fs::path Zip(const std::string& name, const std::string& entriesPython) {
        // `entriesPython` is pasted in as top-level source that writes to `z`, so it must not be
        // indented. Closing `z` writes the central directory, without which the archive is
        // incomplete.
        const std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1] + '/" + name +
                                   ".zip', 'w', zipfile.ZIP_DEFLATED)\n" + entriesPython + "\nz.close()\n";
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a path.
        EXPECT_EQ(Python(script, root()), 0);
        return root() / (name + ".zip");
    }
};

TEST_F(ZipExtractorTest, UnpacksFoldersAndFiles) {
    const auto zip = Zip("good", "z.writestr('tool.json', '{}')\nz.writestr('meshes/', '')\nz.writestr('meshes/a.obj', 'v 0 0 0')");
    std::string error;
    EXPECT_EQ(ZipExtractor::Extract(zip, root() / "out", &error), 0) << error;
    EXPECT_TRUE(fs::is_regular_file(root() / "out" / "tool.json"));
    EXPECT_TRUE(fs::is_regular_file(root() / "out" / "meshes" / "a.obj"));
}

TEST_F(ZipExtractorTest, RefusesEntriesThatLeaveTheFolder) {
    struct Case {
        const char* name;
        std::string entries;
        int code;
    };
    // System 3 marks the entry as made on Unix, where the upper 16 bits of the attributes hold the
    // file mode; 0o120777 is a symlink, and the entry's text is its target.
    const std::string link =
        "i = zipfile.ZipInfo('link')\ni.create_system = 3\ni.external_attr = (0o120777 << 16)\n"
        "z.writestr(i, '/etc/passwd')";
    // The four backslashes reach Python as two and end up as one in the entry name.
    const Case cases[] = {
        {"dotdot", "z.writestr('../escaped.txt', 'x')", ZipExtractor::kBadEntry},
        {"nested_dotdot", "z.writestr('a/../../escaped.txt', 'x')", ZipExtractor::kBadEntry},
        {"absolute", "z.writestr('/tmp/escaped.txt', 'x')", ZipExtractor::kBadEntry},
        {"backslash", "z.writestr('..\\\\escaped.txt', 'x')", ZipExtractor::kBadEntry},
        {"drive", "z.writestr('C:/escaped.txt', 'x')", ZipExtractor::kBadEntry},
        {"symlink", link, ZipExtractor::kBadEntry},
    };
    for (const Case& c : cases) {
        const auto zip = Zip(c.name, c.entries);
        std::string error;
        // The target sits two levels down, so an entry that climbs one step would land in deep/,
        // still inside the test folder, where the next check finds it.
        EXPECT_EQ(ZipExtractor::Extract(zip, root() / "deep" / "out", &error), c.code) << c.name;
        EXPECT_FALSE(fs::exists(root() / "deep" / "escaped.txt")) << c.name;
        EXPECT_FALSE(fs::exists(root() / "escaped.txt")) << c.name;
        EXPECT_FALSE(fs::is_symlink(root() / "deep" / "out" / "link")) << c.name;
    }
}

TEST_F(ZipExtractorTest, CapsEntriesAndInflatedBytes) {
    // 4 MB of zeros compress to a few KB: the inflated count decides, not the archive's size.
    const auto bomb = Zip("bomb", "z.writestr('zeros.bin', b'\\0' * (4 << 20))");
    ZipExtractor::Limits limits;
    // The limit is 1 MiB against an entry of 4 MiB.
    limits.maxEntryBytes = 1 << 20;
    std::string error;
    EXPECT_EQ(ZipExtractor::Extract(bomb, root() / "b", limits, &error), ZipExtractor::kTooLarge);
    EXPECT_FALSE(fs::exists(root() / "b" / "zeros.bin")) << "partial file removed";

    const auto many = Zip("many", "for i in range(20): z.writestr('f%d' % i, 'x')");
    // Back to the defaults, so that only the entry count of 20 against 10 can cause the refusal.
    limits = {};
    limits.maxEntries = 10;
    EXPECT_EQ(ZipExtractor::Extract(many, root() / "m", limits, &error), ZipExtractor::kTooLarge);
    // f0 is the first entry, so it would exist if entries were counted while unpacking.
    EXPECT_FALSE(fs::exists(root() / "m" / "f0")) << "refused before writing";

    WriteBytes(root() / "junk.zip", {'n', 'o', 't', ' ', 'z', 'i', 'p'});
    EXPECT_EQ(ZipExtractor::Extract(root() / "junk.zip", root() / "j", &error), ZipExtractor::kCannotOpen);
}

}  // namespace
