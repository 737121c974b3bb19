/*
 * Runs Files against a real file system: joining names to a folder, whole-file reads and writes,
 * atomic replacement and folder listing. A test that touches the disk makes its own TempDir, so no
 * test depends on what another one left. Results are mostly read back through Files too, so a
 * broken read also shows up in the write tests. One test changes a resource limit and a signal
 * handler of the whole process and must put both back before it checks the outcome.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <thread>

#include "TempDir.h"

namespace {

// Reads through ReadAllBytes and not ReadAllText, because the latter strips a leading BOM that the
// tests need to see. A failed read becomes a visible text, so the comparison fails readably
// instead of dereferencing an empty optional.
std::string Slurp(const std::filesystem::path& p) {
    auto bytes = Files::ReadAllBytes(p);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

}  // namespace

TEST(FilesSafeJoin, RefusesNamesThatEscapeTheirFolder) {
    const std::filesystem::path base = "/data/saves";
    struct Case {
        const char* name;
        const char* want;  // nullptr: refused
        const char* why;
    };
    // A ".." part is refused, not resolved: "a/.." would only lead back to the base, yet it must
    // fail. On POSIX a backslash is an ordinary character in a name, so std::filesystem alone
    // would not object to those cases.
    const Case cases[] = {
        {"house.bin", "/data/saves/house.bin", "plain name"},
        {"mods/a/init.lua", "/data/saves/mods/a/init.lua", "nested relative path is fine"},
        {"./a//b", "/data/saves/a/b", "dot and empty parts dropped"},
        {"../x", nullptr, "parent reference"},
        {"a/../../x", nullptr, "parent reference in the middle"},
        {"a/..", nullptr, "trailing parent reference"},
        {"..\\x", nullptr, "backslash separator from another system"},
        {"/abs", nullptr, "absolute path"},
        {"\\abs", nullptr, "absolute with backslash"},
        {"C:\\x", nullptr, "drive letter"},
        {"", nullptr, "empty name"},
        {".", nullptr, "names the folder itself"},
        {"a\nb", nullptr, "control character"},
        {"..x", "/data/saves/..x", "dots inside a name are only a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto got = Files::SafeJoin(base, c.name);
        if (c.want == nullptr) {
            // The message is only built when the check fails, which is when got holds a value, so
            // *got is valid there.
            EXPECT_FALSE(got.has_value()) << *got;
        } else {
            // ASSERT leaves the whole test, which keeps the next line from reading an empty
            // optional.
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(got->string(), c.want);
        }
    }
}

TEST(FilesText, BomIsWrittenOnRequestAndStrippedOnRead) {
    TempDir dir;
    // The literal is split before "e" because a \x escape takes every hex digit that follows:
    // "\x9Fe" would be one oversized character.
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e\n";  // "Grüße"
    ASSERT_TRUE(Files::WriteAllText(dir / "with.txt", text, TextBom::With));
    ASSERT_TRUE(Files::WriteAllTextAtomic(dir / "without.txt", text, TextBom::Without));

    EXPECT_EQ(Slurp(dir / "with.txt"), std::string(Files::kUtf8Bom) + text);
    EXPECT_EQ(Slurp(dir / "without.txt"), text);
    EXPECT_EQ(Files::ReadAllText(dir / "with.txt").value(), text);
    EXPECT_EQ(Files::ReadAllText(dir / "without.txt").value(), text);

    // Only a leading mark is a BOM; the same bytes later are content.
    const std::string inner = std::string("a") + std::string(Files::kUtf8Bom);
    ASSERT_TRUE(Files::WriteAllText(dir / "inner.txt", inner));
    EXPECT_EQ(Files::ReadAllText(dir / "inner.txt").value(), inner);
}

TEST(FilesRead, MissingFileIsAnErrorWithAReason) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(Files::ReadAllBytes(dir / "nope", &error).has_value());
    // Only the file name is looked for, so the rest of the message may vary.
    EXPECT_NE(error.find("nope"), std::string::npos);
    EXPECT_FALSE(Files::ReadAllText(dir.path()).has_value()) << "a folder is not a file";
}

TEST(FilesAtomic, ReplacesAndLeavesNoTempFile) {
    TempDir dir;
    ASSERT_TRUE(Files::WriteAtomic(dir / "save.json", std::string_view("old")));
    ASSERT_TRUE(Files::WriteAtomic(dir / "save.json", std::string_view("new")));
    EXPECT_EQ(Slurp(dir / "save.json"), "new");
    // One entry means that neither write left a second file beside the target.
    EXPECT_EQ(Files::List(dir.path())->size(), 1u);
}

TEST(FilesAtomic, FailedWriteKeepsTheOldFileAndRemovesTheTemp) {
    TempDir dir;
    const auto target = dir / "save.json";
    ASSERT_TRUE(Files::WriteAtomic(target, std::string_view("old contents")));

    // A full disk, simulated by a file-size limit (works as root, unlike a read-only folder).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that WriteAtomic can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops. Lowering the hard limit as well would keep an unprivileged
    // process from raising it again.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string error;
    // 65536 bytes against a limit of 1024, so the write has to fail part way.
    const std::string big(64 * 1024, 'x');
    const bool ok = Files::WriteAtomic(target, std::string_view(big), &error);

    // Both settings hold for the whole process, so they go back before any check can leave the
    // test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Slurp(target), "old contents");
    const auto entries = Files::List(dir.path()).value();
    ASSERT_EQ(entries.size(), 1u) << "temp file left behind: " << entries.back().name;
    EXPECT_EQ(entries[0].name, "save.json");
}

TEST(FilesAtomic, MissingFolderFails) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(dir / "no/such/dir/x", std::string_view("x"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(FilesList, SortedWithSizesKindsAndTimes) {
    TempDir dir;
    // Two seconds of slack on either side absorb coarse file timestamps.
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    ASSERT_TRUE(Files::WriteAtomic(dir / "b.txt", std::string_view("12345")));
    ASSERT_TRUE(Files::CreateDirectories(dir / "a/deep"));
    ASSERT_TRUE(Files::Copy(dir / "b.txt", dir / "c.txt", false));
    EXPECT_FALSE(Files::Copy(dir / "b.txt", dir / "c.txt", false)) << "no overwrite unless asked";

    const auto entries = Files::List(dir.path()).value();
    // "a/deep" made two folders, but List shows direct children only: a, b.txt and c.txt.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "b.txt");
    EXPECT_EQ(entries[1].size, 5u);
    EXPECT_EQ(entries[2].size, 5u);
    for (const auto& e : entries) {
        EXPECT_GT(e.lastWriteTime, before) << e.name;
        EXPECT_LT(e.lastWriteTime, std::chrono::system_clock::now() + std::chrono::seconds(2)) << e.name;
    }
    // A missing folder gives an empty optional, which differs from an empty list.
    EXPECT_FALSE(Files::List(dir / "missing").has_value());

    EXPECT_TRUE(Files::Delete(dir / "b.txt"));
    EXPECT_FALSE(Files::Exists(dir / "b.txt"));
    EXPECT_TRUE(Files::DeleteRecursive(dir / "a"));
    EXPECT_FALSE(Files::IsDirectory(dir / "a"));
}
