/*
 * Tests the platform layer: how the data folder is chosen and created, how locale names become
 * languages, which links are opened, and the quit flag. The folder and locale rules are first
 * tried as plain functions on given strings, then through Application with real environment
 * variables. The environment, the data path, the spawner and the quit flag are shared by the whole
 * process, so what one test leaves set can be seen by the next.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/detail/ApplicationDetail.h"

TEST(ApplicationDataDir, PrecedenceArgThenEnvThenXdgThenHome) {
    struct Case {
        const char* arg;
        const char* brickmor;
        const char* xdg;
        const char* home;
        const char* want;
        const char* why;
    };
    // An empty arg means that the flag was not given, and nullptr means that a variable is not
    // set. Each row takes away or spoils a stronger source, so the next one down has to supply the
    // answer.
    const Case cases[] = {
        {"/arg", "/env", "/xdg", "/home/u", "/arg", "--data-dir wins over everything"},
        {"", "/env", "/xdg", "/home/u", "/env", "BRICKMOR_DATA over XDG"},
        {"", nullptr, "/xdg", "/home/u", "/xdg/brickmor", "XDG data home gets our sub-folder"},
        {"", "", "/xdg", "/home/u", "/xdg/brickmor", "an empty variable counts as unset"},
        {"", nullptr, "relative", "/home/u", "/home/u/.local/share/brickmor", "relative XDG path is invalid"},
        {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/brickmor", "XDG default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(detail::ResolveDataDir(c.arg, c.brickmor, c.xdg, c.home), c.want);
    }
}

TEST(ApplicationDataDir, ArgumentParsing) {
    const char* spaced[] = {"game", "--data-dir", "/a", "--other"};
    EXPECT_EQ(detail::DataDirFromArgs(4, spaced), "/a");
    const char* joined[] = {"game", "--data-dir=/b"};
    EXPECT_EQ(detail::DataDirFromArgs(2, joined), "/b");
    const char* dangling[] = {"game", "--data-dir"};
    EXPECT_EQ(detail::DataDirFromArgs(2, dangling), "") << "a flag without its value is ignored";
    // The name has to end where the flag ends or be followed by an equals sign; sharing its first
    // letters is not enough.
    const char* lookalike[] = {"game", "--data-dirx=/c"};
    EXPECT_EQ(detail::DataDirFromArgs(2, lookalike), "");
}

TEST(ApplicationDataDir, InitFlagBeatsEnvironmentAndFolderIsCreated) {
    TempDir dir;
    const std::string fromEnv = (dir / "env").string();
    // Two levels deep, so Init has to create the missing parent as well as the folder itself.
    const std::string fromArg = (dir / "arg/nested").string();
    ::setenv("BRICKMOR_DATA", fromEnv.c_str(), 1);
    // Clears a path that may be left from earlier, so that Init has to work it out from the
    // environment.
    Application::SetPersistentDataPath("");

    Application::Init(0, nullptr);
    EXPECT_EQ(Application::persistentDataPath(), fromEnv);
    EXPECT_TRUE(Files::IsDirectory(fromEnv));

    // BRICKMOR_DATA is still set here, so the flag really does compete with it.
    const char* argv[] = {"game", "--data-dir", fromArg.c_str()};
    Application::Init(3, argv);
    EXPECT_EQ(Application::persistentDataPath(), fromArg);
    EXPECT_TRUE(Files::IsDirectory(fromArg));

    // Run again without the flag while the variable is still set, so the path from the flag is not
    // what stays behind.
    Application::Init(0, nullptr);
    ::unsetenv("BRICKMOR_DATA");
}

TEST(ApplicationLanguage, FromLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage want;
    };
    // What follows the dot or the @ sign plays no part. In these rows the region matters for
    // Chinese alone, where TW means traditional and CN simplified. The plain C and POSIX locales
    // count as English, while a code that is not known gives Unknown rather than a default
    // language.
    const Case cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},    {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"pt_BR", SystemLanguage::Portuguese},      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian}, {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},       {"POSIX", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},         {"fr@euro", SystemLanguage::French},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(detail::LanguageFromLocale(c.locale), c.want);
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Russian), "Russian");
    EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30) << "stored preferences use these numbers";
    SystemLanguage parsed{};
    EXPECT_TRUE(TryParseSystemLanguage("Polish", parsed));
    EXPECT_EQ(static_cast<int>(parsed), 27);
    EXPECT_FALSE(TryParseSystemLanguage("polish", parsed)) << "names are case-sensitive";
}

TEST(ApplicationLanguage, LcAllOverridesLang) {
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LC_ALL");
    // LC_ALL and LC_MESSAGES are cleared first because both outrank LANG by the POSIX rules; a
    // value from the machine that runs the test would hide the one set here.
    EXPECT_EQ(Application::systemLanguageName(), "German");
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    // The variable changed after the first call, so this also shows that the language is not kept
    // from then.
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Russian);
    ::unsetenv("LC_ALL");
}

TEST(ApplicationFacts, PlatformMemoryVersion) {
    EXPECT_EQ(Application::platform(), "Linux");
    // A loose lower bound, since the real figure depends on the machine.
    EXPECT_GT(Application::systemMemorySize(), 16);
    EXPECT_FALSE(Application::version().empty());
    EXPECT_FALSE(Application::deviceModel().empty());
}

TEST(ApplicationOpenURL, OnlyWebMailAndFileSchemesReachTheSpawner) {
    std::vector<std::vector<std::string>> spawned;
    // Takes the place of the real process start, so no browser opens, and records each argument
    // list. It reports success because OpenURL is expected to return true for the allowed links.
    Application::SetProcessSpawner([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    Debug::SetStderrEnabled(false);
    struct Case {
        const char* url;
        bool allowed;
        const char* why;
    };
    const Case cases[] = {
        {"https://example.com/a?b=c&d=$(rm -rf ~)", true, "shell characters are harmless in argv"},
        {"HTTP://example.com", true, "scheme is case-insensitive"},
        {"mailto:team@example.com", true, "mail"},
        {"file:///tmp/readme.txt", true, "local file"},
        {"javascript:alert(1)", false, "script scheme"},
        {"ftp://example.com", false, "other scheme"},
        {"--help", false, "option injection into xdg-open"},
        {"/etc/passwd", false, "bare path has no scheme"},
        {"http:evil", false, "http without a host"},
        {"https://example.com/\nx", false, "control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        spawned.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.allowed);
        if (c.allowed) {
            ASSERT_EQ(spawned.size(), 1u);
            // The link is one argument of its own and no shell reads it, so characters such as $(
            // ) arrive unchanged.
            EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            // A false result is not enough: the link has to be refused before the spawner is
            // called.
            EXPECT_TRUE(spawned.empty());
        }
    }
    Debug::SetStderrEnabled(true);
    // The spawner holds a reference to the local list, so it has to be removed before this test
    // returns.
    Application::SetProcessSpawner(nullptr);
}

TEST(ApplicationQuit, FlagIsReadByTheLoop) {
    EXPECT_FALSE(Application::isQuitting());
    Application::Quit();
    EXPECT_TRUE(Application::isQuitting());
    // The flag outlives the test, so it is lowered again for whatever runs next.
    Application::CancelQuit();
    EXPECT_FALSE(Application::isQuitting());
}
