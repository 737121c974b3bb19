/*
 * Takes the mods screen through its pages, votes, installs and failed downloads, with FakeHttp in
 * place of the catalogue and the store. The fixture sets the client addresses and the HTTP
 * pointer, which are globals, and TearDown puts them back. List sets the default answer for
 * requests that have none of their own, while a mod's archive gets an answer under its exact
 * address. Tests open the screen through the menus, press buttons, step a few frames and then look
 * at the cards, the recorded requests and the mods folder on disk.
 */
#include <filesystem>
#include <fstream>

#include "app/catalogues/CatalogueSettings.h"
#include "app/catalogues/ModCard.h"
#include "app/catalogues/ModsBrowser.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/web/FakeHttp.h"
#include "mods/ModsCatalogClient.h"
#include "tests/app/menus/MenuFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBase = "http://127.0.0.1:9/mods/";
constexpr const char* kStore = "http://127.0.0.1:9/store/mods/";

class ModsScreen : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        CatalogueSettings::Http = &http;
        ModsCatalogClient::BaseUrl = kBase;
        ModsCatalogClient::StoreUrl = kStore;
        // Votes are kept in the preferences, so one left by an earlier run would change the tints
        // and counts seen here.
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        MainThreadQueue::Clear();
        CatalogueSettings::Http = nullptr;
        ModsCatalogClient::BaseUrl.clear();
        ModsCatalogClient::StoreUrl.clear();
        PlayerPrefs::DeleteAll();
        MenuFixture::TearDown();
    }
    // Every list query gets this answer.
    void List(const std::string& mods, int count) {
        // The count is the catalogue's total and need not match the mods listed: two mods with a
        // count of 25 make the first of several pages.
        http.SetDefaultResponse(HttpResponse{200, "{\"mods\":[" + mods + "],\"count\":" + std::to_string(count) + "}", {}, {}});
    }
    static std::string Mod(const std::string& id) {
        // The raw string puts two backslashes before the n, so the parsed description holds a
        // backslash and an n, which the card has to turn into a line break. The update time is in
        // nanoseconds: 1.7 billion seconds after 1970 falls in November 2023.
        return R"({"id":")" + id + R"(","title":"T )" + id + R"(","description":"a\\nb","author":"ann","version":"1.0","downloads":1500,"lastupdate":1700000000000000000,"likes":2,"dislikes":1,"image":""})";
    }
    void Steps(int n = 4) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
    void Open() {
        Visit();
        Click("PlayButton");
        Click("ModsButton");
        Steps();
        ASSERT_TRUE(Shown("ModsCanvas"));
    }
    // Each address is cut right after "?t=", so what follows it plays no part in the comparisons
    // and "list/10/0/2/0?t=" can be matched exactly.
    std::vector<std::string> ListQueries() const {
        std::vector<std::string> urls;
        for (const auto& r : http.requests())
            if (r.request.url.find("/list/") != std::string::npos) urls.push_back(r.request.url.substr(0, r.request.url.find("?t=") + 3));
        return urls;
    }
    int Reports(const std::string& kind) const {
        int n = 0;
        // The comparison adds 0 or 1. The slash after the kind keeps a kind from matching a longer
        // word that begins with it.
        for (const auto& r : http.requests()) n += r.request.url.starts_with(std::string(kBase) + kind + "/");
        return n;
    }
    static std::vector<ModCard*> Cards() {
        std::vector<ModCard*> cards;
        Transform* content = GameObject::Find("ModsListContent")->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* card = content->GetChild(i)->gameObject()->GetComponent<ModCard>()) cards.push_back(card);
        return cards;
    }
    static void Press(const Ref<Button>& b) { ASSERT_TRUE(UiEvents::Click(b.get())); }
    // An unset reference counts as not visible, the same as a hidden button.
    static bool Visible(const Ref<Button>& b) { return b.get() && b->gameObject()->activeSelf(); }
    // Makes a zip with Python's zipfile and returns its bytes.
    std::string ZipBytes(const std::string& entriesPython) {
        const fs::path out = dir / "fixture.zip";
        const fs::path py = dir / "zip.py";
        // The Python code goes into a file instead of onto the command line, so the quotes in the
        // entries do not have to survive the shell.
        std::ofstream(py) << "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n" << entriesPython << "\nz.close()\n";
        // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns
        // a value.
        EXPECT_EQ(std::system((std::string(BRICKMOR_PYTHON) + " " + py.string() + " " + out.string()).c_str()), 0);
        std::ifstream in(out, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        fs::remove(out);
        fs::remove(py);
        return bytes;
    }

    FakeHttp http;
};

}  // namespace

TEST_F(ModsScreen, PagesAskTheCatalogueInTheChosenOrderAndWrapAround) {
    // 25 mods at 10 to a page make three pages, the last with 5, hence "1 / 3" below.
    List(Mod("m1") + "," + Mod("m2"), 25);
    Open();
    ASSERT_EQ(ListQueries().size(), 1u);
    // Page size 10, starting at 0, then the number of the sort order and that of the direction.
    EXPECT_EQ(ListQueries()[0], std::string(kBase) + "list/10/0/2/0?t=");
    EXPECT_EQ(TextOf("ModsPageText"), "1 / 3");
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->Title->text(), "T m1");
    EXPECT_EQ(cards[0]->Description->text(), "a\nb");
    EXPECT_EQ(cards[0]->Author->text(), "by ann");
    EXPECT_EQ(cards[0]->Version->text(), "ver. 1.0");
    // 1500 is rounded to whole thousands, so it shows as 2K.
    EXPECT_EQ(cards[0]->Downloads->text(), "Downloads: 2K");
    EXPECT_TRUE(cards[0]->ReleaseDate->text().ends_with(", 2023")) << cards[0]->ReleaseDate->text();
    EXPECT_FALSE(cards[0]->Title->supportRichText()) << "a title's markup is shown, not drawn";
    EXPECT_FALSE(cards[0]->Description->supportRichText());
    EXPECT_TRUE(Visible(cards[0]->InstallButton));
    EXPECT_FALSE(Visible(cards[0]->UninstallButton));

    // Last update, ascending, third page.
    Click("ModsSortButton");
    // Two clicks take the sort number from the 2 in the first query to the 1 in the later ones;
    // the direction goes from 0 to 1.
    Click("ModsSortButton");
    Click("ModsDirectionButton");
    Steps();
    EXPECT_EQ(TextOf("ModsSortButton/Label"), "Last update");
    EXPECT_EQ(TextOf("ModsDirectionButton/Label"), "Ascending");
    Click("ModsNextButton");
    Steps();
    Click("ModsNextButton");
    Steps();
    // The third page starts at 2 * 10 = 20.
    EXPECT_EQ(ListQueries().back(), std::string(kBase) + "list/10/20/1/1?t=");
    EXPECT_EQ(TextOf("ModsPageText"), "3 / 3");
    Click("ModsNextButton");
    Steps();
    EXPECT_EQ(ListQueries().back(), std::string(kBase) + "list/10/0/1/1?t=") << "next on the last page shows the first";
    Click("ModsPrevButton");
    Steps();
    EXPECT_EQ(TextOf("ModsPageText"), "3 / 3");

    List("", 0);
    Click("ModsBrowseTab");
    Steps();
    // An empty catalogue still has one page, not "1 / 0".
    EXPECT_EQ(TextOf("ModsPageText"), "1 / 1");
    EXPECT_TRUE(Shown("ModsEmpty"));

    // A negative count is refused just like text that is not JSON, and the page text stays as it
    // was.
    for (const char* bad : {"{\"mods\":[],\"count\":-4}", "not json"}) {
        http.SetDefaultResponse(HttpResponse{200, bad, {}, {}});
        Click("ModsBrowseTab");
        Steps();
        EXPECT_TRUE(Shown("ModsErrorPopup")) << bad;
        EXPECT_EQ(TextOf("ModsPageText"), "1 / 1") << bad;
        Click("ModsErrorOk");
    }
    PressEscape();
    EXPECT_TRUE(Shown("LoadOrNewCanvas"));
}

TEST_F(ModsScreen, VotesReportEveryClickAndTintTheIcons) {
    List(Mod("m1"), 1);
    Open();
    ModCard* card = Cards().at(0);
    Press(card->LikeButton);
    // The second like changes nothing in the stored vote, yet it is reported again, so two
    // requests are expected.
    Press(card->LikeButton);
    EXPECT_EQ(Reports("like"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("mod.like.m1"), 1);
    EXPECT_NE(card->LikeIcon->color(), Color(1, 1, 1, 1));
    const Color green = card->LikeIcon->color();
    EXPECT_GT(green.g, green.r);
    Press(card->DislikeButton);
    EXPECT_EQ(Reports("dislike"), 1);
    // Like and dislike share one key, 1 against -1, so the new vote replaces the old one and the
    // like icon goes back to white.
    EXPECT_EQ(PlayerPrefs::GetInt("mod.like.m1"), -1);
    EXPECT_EQ(card->LikeIcon->color(), Color(1, 1, 1, 1));
    EXPECT_GT(card->DislikeIcon->color().r, card->DislikeIcon->color().g);
}

TEST_F(ModsScreen, InstallUnpacksTheArchiveAndTheInstalledTabListsIt) {
    // Besides the good mod there are three whose ids cannot name a folder: one leads upwards, one
    // holds a slash and one is empty.
    List(Mod("cool") + "," + Mod("..") + "," + Mod("a/b") + "," + Mod(""), 4);
    http.SetResponse(HttpMethod::Get, std::string(kStore) + "cool/cool.zip",
                     HttpResponse{200, ZipBytes("z.writestr('info.json', '{\"name\":\"Cool\",\"author\":\"ann\",\"version\":\"2\",\"preview\":\"../../secret.png\"}')"), {}, {}});
    // A folder without an info.json, there to test what the installed tab and the delete button do
    // with it.
    fs::create_directories(dir / "mods" / "tools");
    Open();
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 4u);
    for (int i : {1, 2, 3}) {
        EXPECT_FALSE(Visible(cards[i]->InstallButton)) << cards[i]->ID << " can't be a folder name";
        EXPECT_FALSE(Visible(cards[i]->UninstallButton)) << cards[i]->ID;
    }
    // The other three cards hide their install buttons, so the name alone finds the right one.
    Click("ModCardInstall");
    EXPECT_TRUE(Shown("ModsDownloadPopup"));
    Steps();
    EXPECT_FALSE(Shown("ModsDownloadPopup"));
    EXPECT_TRUE(fs::is_regular_file(dir / "mods" / "cool" / "info.json"));
    EXPECT_EQ(Reports("download"), 1);
    EXPECT_TRUE(Visible(cards[0]->UninstallButton));
    EXPECT_FALSE(Visible(cards[0]->InstallButton));
    EXPECT_NE(std::find(adverts.begin(), adverts.end(), "moddownload"), adverts.end());

    // The installed tab: the mod's card; "tools" counts but has no card.
    Click("ModsInstalledTab");
    Steps();
    // The tab shows cards of its own, so they are fetched again instead of being read through the
    // old pointers.
    cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->ID, "cool");
    EXPECT_EQ(cards[0]->Title->text(), "Cool");
    EXPECT_TRUE(cards[0]->ImagePath.find("secret") == std::string::npos) << "a preview outside the folder is not read";
    EXPECT_FALSE(Visible(cards[0]->LikeButton));
    EXPECT_TRUE(Shown("ModsDeleteAllButton"));
    EXPECT_FALSE(Shown("ModsSortButton"));

    Click("ModsDeleteAllButton");
    Steps();
    // Deleting all takes the folder that had no card as well.
    EXPECT_FALSE(fs::exists(dir / "mods" / "tools"));
    EXPECT_FALSE(fs::exists(dir / "mods" / "cool"));
    EXPECT_TRUE(Cards().empty());
    PressEscape();
    EXPECT_FALSE(fs::exists(dir / "downloads" / "cool.zip")) << "closing empties the downloads";
}

TEST_F(ModsScreen, AFailedOrCancelledDownloadKeepsTheInstalledMod) {
    // The installed mod is made by hand; its name "Old" shows at the end whether the folder was
    // left alone.
    fs::create_directories(dir / "mods" / "cool");
    std::ofstream(dir / "mods" / "cool" / "info.json") << R"({"name":"Old"})";
    List(Mod("cool"), 1);
    http.SetResponse(HttpMethod::Get, std::string(kStore) + "cool/cool.zip", HttpResponse{200, "not a zip", {}, {}});
    Open();
    ModCard* card = Cards().at(0);
    ASSERT_TRUE(Visible(card->UninstallButton));
    ModsBrowser* browser = GameObject::Find("ModsCanvas")->GetComponent<ModsBrowser>();
    // The card of an installed mod offers uninstall, as just checked, so the download is started
    // on the browser itself.
    browser->DownloadMod(*card);
    // Cancelled before a frame has passed. The second download below is left to run on to the
    // broken archive.
    Click("ModsDownloadCancel");
    Steps();
    browser->DownloadMod(*card);
    Steps();
    EXPECT_TRUE(Shown("ModsErrorPopup"));
    std::ifstream in(dir / "mods" / "cool" / "info.json");
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    // Compared as a whole, so a file that was emptied or partly rewritten would fail too.
    EXPECT_EQ(kept, R"({"name":"Old"})");
}
