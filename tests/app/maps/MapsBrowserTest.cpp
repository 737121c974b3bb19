/*
 * Plays the map browser through the menu's own buttons and checks what ends up on the screen, in
 * the maps folder and among the recorded web requests. The fixture points MapsServerClient at a
 * FakeHttp: the default response answers the catalogue queries, while archives and other addresses
 * can be given their own. Requests complete over stepped frames, so clicks that load something are
 * followed by Frames before the checks. Cards can be rebuilt with the list, so tests fetch them
 * again through Cards. The last test covers ListPaging's arithmetic without any menu.
 */
#include "app/maps/MapsBrowser.h"
#include "app/catalogues/CatalogueCardText.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/maps/ListPaging.h"
#include "app/maps/MapCard.h"
#include "engine/platform/Files.h"
#include "engine/scene/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/web/FakeHttp.h"
#include "saves/catalog/MapsServerClient.h"
#include "saves/worlds/MapEventArgs.h"
#include "tests/app/menus/MenuFixture.h"
#include "tests/saves/catalog/PythonZip.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kApi = "http://maps.test/system/api/";
constexpr const char* kCdn = "https://cdn.test/maps/";

std::string MapPackage(const fs::path& work, const std::string& name) {
    // Two Python statements, split by a newline, write the package's info.json and its Linux scene
    // file. The name goes unescaped into JSON inside a Python string, so it must contain no quotes
    // or backslashes.
    return PythonZip(work, "z.writestr('info.json', '{\"name\": \"" + name +
                               "\", \"version\": \"3\", \"author\": \"Ann\"}')\n"
                               "z.writestr('Linux/scene', '{\"Name\": \"" + name + "\"}')");
}

HttpResponse Ok(std::string body) {
    HttpResponse r;
    r.status = 200;
    r.body = std::move(body);
    return r;
}

class MapsBrowserTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        MapsServerClient::ApiBase = kApi;
        MapsServerClient::ArchiveBase = kCdn;
        MapsServerClient::Http = &http;
        // The picture cache is static and would carry over from another test, where a cached
        // picture could spare the request a test expects to see.
        MapCard::ClearPictureCache();
        fs::create_directories(dir / "maps");
    }
    void TearDown() override {
        MapsServerClient::ApiBase.clear();
        MapsServerClient::ArchiveBase.clear();
        MapsServerClient::Http = nullptr;
        WorldSceneLoader::CurrentCustomMapId.clear();
        WorldSceneLoader::CurrentCustomMapName.clear();
        WorldSceneLoader::SetCurrentWorld(WorldId::BigWorld);
        MenuFixture::TearDown();
    }
    void Frames(int n = 5) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
    // The catalogue page every list query gets.
    void ServeList(const std::string& json) { http.SetDefaultResponse(Ok(json)); }
    void OpenBrowser() {
        Visit();
        Click("PlayButton");
        Click("CustomMapsButton");
        Frames();
        ASSERT_TRUE(Shown("MapsBrowserCanvas"));
    }
    static MapsBrowser* Browser() { return GameObject::Find("MapsBrowserCanvas")->GetComponent<MapsBrowser>(); }
    static std::vector<MapCard*> Cards() {
        std::vector<MapCard*> out;
        Transform* content = GameObject::Find("MapsListContent")->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* card = content->GetChild(i)->gameObject()->GetComponent<MapCard>()) out.push_back(card);
        return out;
    }
    // Which of install, uninstall and open the card shows.
    static std::string Controls(const MapCard& card) {
        // Builds a string in fixed order with a space after each name, so an installed map gives
        // "uninstall open " and a card without controls gives an empty string.
        std::string out;
        const auto on = [](const Ref<Button>& b) { return b.get() && b->gameObject()->activeSelf(); };
        if (on(card.InstallButton)) out += "install ";
        if (on(card.UninstallButton)) out += "uninstall ";
        if (on(card.OpenButton)) out += "open ";
        return out;
    }
    void InstallFolders(int n) {
        for (int i = 0; i < n; ++i) {
            const fs::path folder = dir / "maps" / ("map" + std::to_string(i));
            fs::create_directories(folder);
            std::ofstream(folder / "info.json") << R"({"name": "Map )" << i << R"("})";
            // Set last, because creating info.json changes the folder's own write time. Folder i
            // is dated 100 - i minutes ago: of 25, map0 is 100 minutes old and map24 is 76, which
            // makes map24 the newest.
            fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::minutes(100 - i));
        }
    }
    std::vector<std::string> Urls() const {
        std::vector<std::string> out;
        for (const auto& r : http.requests()) out.push_back(r.request.url);
        return out;
    }
    bool Asked(const std::string& url) const {
        const auto urls = Urls();
        // Whole addresses are compared, so list queries, which end in a changing t value, are
        // checked by prefix or substring instead.
        return std::find(urls.begin(), urls.end(), url) != urls.end();
    }

    FakeHttp http;
};

// Noon UTC, so the day is the same in every time zone the tests run in.
constexpr const char* kForestList = R"({"count": 1, "maps": [{"id": "Forest", "name": "Forest",
    "description": "Tall trees\\nand a lake", "version": "3", "author": "Ann", "downloads": 1500,
    "lastupdate": 1551787200, "preview": "http://maps.test/forest.png"}]})";

TEST_F(MapsBrowserTest, InstallingFromTheCatalogueFetchesTheArchiveAndReportsThenOpensAndUninstalls) {
    // The preview has no response of its own and gets this list as its body, so the test asks just
    // whether it was requested, not what it shows.
    ServeList(kForestList);
    http.SetResponse(HttpMethod::Get, std::string(kCdn) + "Forest/Forest-Linux.zip", Ok(MapPackage(dir, "Forest")));
    http.SetResponse(HttpMethod::Get, std::string(kApi) + "download.php?id=Forest", Ok("ok"));
    OpenBrowser();
    ASSERT_FALSE(http.requests().empty());
    EXPECT_TRUE(http.requests()[0].request.url.starts_with(
        "http://maps.test/system/api/list.php?limit=10&offset=0&sort=0&ascending=0&platform=Linux&t="))
        << http.requests()[0].request.url;
    EXPECT_EQ(TextOf("MapsPageText"), "1 / 1");
    EXPECT_EQ(TextOf("MapsSortButton/Label"), "Most downloads");
    EXPECT_EQ(TextOf("MapsDirectionButton/Label"), "Descending");
    ASSERT_EQ(Cards().size(), 1u);
    MapCard& card = *Cards()[0];
    // In the raw string, \\n reaches the JSON parser as an escaped backslash and an n, so the
    // parsed text still holds those two characters; the card turns them into a line break.
    EXPECT_EQ(card.Description->text(), "Tall trees\nand a lake");
    EXPECT_EQ(card.Author->text(), "by Ann");
    EXPECT_EQ(card.Version->text(), "ver. 3");
    EXPECT_EQ(card.Downloads->text(), "Downloads: 2K");
    EXPECT_EQ(card.ReleaseDate->text(), "Updated 5 Mar, 2019");
    EXPECT_EQ(CatalogueCardText::MonthName(13), "Jan") << "a month out of range";
    EXPECT_EQ(Controls(card), "install ");
    EXPECT_TRUE(Asked("http://maps.test/forest.png")) << "the catalogue picture is fetched";

    Click("MapInstallButton");
    Frames();
    EXPECT_TRUE(Asked(std::string(kCdn) + "Forest/Forest-Linux.zip"));
    EXPECT_TRUE(Asked(std::string(kApi) + "download.php?id=Forest"));
    EXPECT_TRUE(fs::is_regular_file(dir / "maps" / "Forest" / "info.json"));
    // The card is fetched again rather than read through the reference above, which would dangle
    // if the list had been rebuilt.
    EXPECT_EQ(Controls(*Cards()[0]), "uninstall open ");
    EXPECT_FALSE(Shown("MapsDownloadPopup"));
    EXPECT_EQ(Count(adverts, "mapdownload"), 1);

    Click("MapOpenButton");
    EXPECT_TRUE(Shown("CreateCanvas"));
    EXPECT_EQ(WorldSceneLoader::CurrentWorld(), WorldId::CustomWorld);
    EXPECT_EQ(WorldSceneLoader::CurrentCustomMapId, "Forest");
    EXPECT_EQ(WorldSceneLoader::CurrentCustomMapName, "Forest");
    EXPECT_TRUE(fs::is_empty(dir / "downloads")) << "the archive goes when the browser hides";
    GameObject::Find("GameNameInput")->GetComponent<InputField>()->SetText("woods");
    Click("CreateButton");
    Frames();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "CustomWorld"), loaded.end()) << "a new level on the map";
}

TEST_F(MapsBrowserTest, UninstallFlipsACatalogueCardAndRebuildsTheInstalledTabDeleteAllEmptiesMaps) {
    ServeList(kForestList);
    // map0 is installed but absent from the catalogue, so the browse tab shows one card and the
    // installed tab two.
    InstallFolders(1);
    fs::create_directories(dir / "maps" / "Forest");
    std::ofstream(dir / "maps" / "Forest" / "info.json") << R"({"name": "Forest"})";
    OpenBrowser();
    ASSERT_EQ(Cards().size(), 1u);
    EXPECT_EQ(Controls(*Cards()[0]), "uninstall open ");
    Click("MapUninstallButton");
    EXPECT_FALSE(fs::exists(dir / "maps" / "Forest"));
    // No frame was stepped since the click: the catalogue card changes its controls at once,
    // whereas the installed tab below is given frames to rebuild its list.
    EXPECT_EQ(Controls(*Cards()[0]), "install ") << "the same card, not a reload";

    fs::create_directories(dir / "maps" / "Forest");
    std::ofstream(dir / "maps" / "Forest" / "info.json") << R"({"name": "Forest"})";
    Click("MapsInstalledTab");
    Frames();
    EXPECT_TRUE(Shown("MapsDeleteAllButton"));
    EXPECT_FALSE(Shown("MapsSortButton"));
    ASSERT_EQ(Cards().size(), 2u);
    // Both cards have a button of this name, so the check counts the cards left and does not say
    // which map went.
    Click("MapUninstallButton");
    Frames();
    EXPECT_EQ(Cards().size(), 1u) << "the installed tab is rebuilt without the map";
    Click("MapsDeleteAllButton");
    Frames();
    EXPECT_TRUE(fs::is_directory(dir / "maps"));
    EXPECT_TRUE(fs::is_empty(dir / "maps"));
    EXPECT_TRUE(Shown("Empty"));
    EXPECT_EQ(TextOf("MapsPageText"), "1 / 1");
}

TEST_F(MapsBrowserTest, PagesCountFromTheAnswerAndWrapAndABrokenAnswerShowsTheError) {
    ServeList(R"({"count": 0, "maps": []})");
    // 25 maps at 10 to a page make pages of 10, 10 and 5, so going back from the first page wraps
    // to the third with 5 cards.
    InstallFolders(25);
    OpenBrowser();
    EXPECT_TRUE(Shown("Empty"));
    EXPECT_EQ(TextOf("MapsPageText"), "1 / 1");

    Click("MapsInstalledTab");
    Frames();
    EXPECT_EQ(TextOf("MapsPageText"), "1 / 3");
    EXPECT_EQ(Cards().size(), 10u);
    EXPECT_EQ(Cards()[0]->ID, "map24") << "newest first";
    Click("MapsPrevButton");
    Frames();
    EXPECT_EQ(TextOf("MapsPageText"), "3 / 3");
    EXPECT_EQ(Cards().size(), 5u);
    Click("MapsNextButton");
    Frames();
    EXPECT_EQ(TextOf("MapsPageText"), "1 / 3");

    struct Case {
        const char* answer;
        const char* why;
    };
    const Case cases[] = {{R"({"count": -5, "maps": []})", "negative count"},
                          {"<html>oops</html>", "no JSON"},
                          {R"({"count": 99999999999})", "absurd count"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ServeList(c.answer);
        // Clicking the tab asks again even when it is already the current one, which lets each
        // case reload with its own answer.
        Click("MapsBrowseTab");
        Frames();
        EXPECT_TRUE(Shown("MapsErrorPopup"));
        EXPECT_FALSE(TextOf("MapsErrorMessage").empty());
        EXPECT_TRUE(Shown("Empty"));
        PressEscape();
        EXPECT_FALSE(Shown("MapsErrorPopup"));
        EXPECT_TRUE(Shown("MapsBrowserCanvas")) << "Escape closes the popup first";
    }

    // Sorting reloads the first page with the new key and direction.
    ServeList(R"({"count": 31, "maps": []})");
    Click("MapsSortButton");
    Frames();
    Click("MapsDirectionButton");
    Frames();
    EXPECT_TRUE(Urls().back().find("offset=0&sort=1&ascending=1") != std::string::npos) << Urls().back();
    // 31 maps at 10 a page give 4 pages, rounded up; the next page then starts at offset 1 * 10.
    EXPECT_EQ(TextOf("MapsPageText"), "1 / 4");
    Click("MapsNextButton");
    Frames();
    EXPECT_TRUE(Urls().back().find("offset=10&sort=1&ascending=1") != std::string::npos) << Urls().back();
}

TEST_F(MapsBrowserTest, WithoutACatalogueAddressNothingIsAskedAndThePanelSaysSo) {
    MapsServerClient::ApiBase.clear();
    OpenBrowser();
    EXPECT_TRUE(http.requests().empty());
    EXPECT_TRUE(Shown("MapsErrorPopup"));
    EXPECT_EQ(TextOf("MapsErrorMessage"), "no map catalogue address is set");
}

TEST_F(MapsBrowserTest, HostileIdsGetNoControlsAndAFailedOrCancelledDownloadKeepsTheInstalledMap) {
    // The first three ids would lead to a parent folder, a nested path or the maps folder itself,
    // so their cards offer neither installing nor deleting.
    ServeList(R"({"count": 4, "maps": [{"id": ".."}, {"id": "a/b"}, {"id": ""}, {"id": "Forest", "name": "Forest"}]})");
    fs::create_directories(dir / "maps" / "Forest" / "Linux");
    // The installed map has a scene but no info.json, so that file's absence at the end shows that
    // no later package was unpacked over it.
    std::ofstream(dir / "maps" / "Forest" / "Linux" / "scene") << "old";
    // Entries leading out of the folder: refused before anything is written.
    http.SetResponse(HttpMethod::Get, std::string(kCdn) + "Forest/Forest-Linux.zip",
                     Ok(PythonZip(dir, "z.writestr('info.json', '{}')\nz.writestr('../evil', 'x')")));
    OpenBrowser();
    ASSERT_EQ(Cards().size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Controls(*Cards()[i]), "") << Cards()[i]->ID;
    EXPECT_EQ(Controls(*Cards()[3]), "uninstall open ");

    // The event reaches the browser without a card, so hidden buttons do not cover it and the id
    // needs its own check on this path.
    EventBus::DispatchEvent("OpenCustomMap", [] {
        MapEventArgs a;
        a.ID = "..";
        return a;
    }());
    EXPECT_TRUE(Shown("MapsBrowserCanvas")) << "an id that is no plain folder name opens nothing";

    // Reinstall over the installed map with the hostile archive.
    MapsBrowser* browser = Browser();
    // Called directly, since a card for an installed map shows no install button.
    browser->DownloadMap(*Cards()[3]);
    Frames();
    EXPECT_TRUE(Shown("MapsErrorPopup"));
    // One step up from the target would be maps/evil if unpacked into the map's folder, or evil
    // beside maps if unpacked into another folder of dir.
    EXPECT_FALSE(fs::exists(dir / "maps" / "evil"));
    EXPECT_FALSE(fs::exists(dir / "evil"));
    std::ifstream scene(dir / "maps" / "Forest" / "Linux" / "scene");
    std::string text;
    scene >> text;
    EXPECT_EQ(text, "old") << "the earlier map intact";
    Click("MapsErrorOk");

    // A download answered with an error: the popup closes, the error shows, nothing changes.
    http.SetResponse(HttpMethod::Get, std::string(kCdn) + "Forest/Forest-Linux.zip", HttpResponse{404, "", {}, ""});
    browser->DownloadMap(*Cards()[3]);
    Frames();
    EXPECT_TRUE(Shown("MapsErrorPopup"));
    EXPECT_FALSE(Shown("MapsDownloadPopup"));
    Click("MapsErrorOk");

    // Cancelled before it completes: nothing is called back and no archive stays.
    http.SetResponse(HttpMethod::Get, std::string(kCdn) + "Forest/Forest-Linux.zip", Ok(MapPackage(dir, "New")));
    browser->DownloadMap(*Cards()[3]);
    EXPECT_TRUE(Shown("MapsDownloadPopup"));
    // Cancelled before any frame runs, while the valid package is still waiting, so without the
    // cancel it would be installed.
    Click("MapsCancelDownload");
    Frames();
    EXPECT_FALSE(Shown("MapsDownloadPopup"));
    EXPECT_FALSE(Shown("MapsErrorPopup"));
    EXPECT_FALSE(fs::exists(dir / "downloads" / "Forest-Linux.zip"));
    EXPECT_FALSE(fs::exists(dir / "maps" / "Forest" / "info.json")) << "the cancelled package was not unpacked";
    EXPECT_TRUE(Shown("MapsBrowserCanvas"));

    PressEscape();
    EXPECT_TRUE(Shown("LoadOrNewCanvas")) << "Escape goes back to the play screen";
    EXPECT_EQ(Count(adverts, "maps_closed"), 1);
}

TEST_F(MapsBrowserTest, TheWorldMenuLeadsToTheBrowserThroughItsMoreWorldsCard) {
    ServeList(R"({"count": 0, "maps": []})");
    Visit();
    Click("PlayButton");
    Click("NewGameButton");
    Frames();
    Click("MoreWorldsCard");
    Frames();
    EXPECT_TRUE(Shown("MapsBrowserCanvas"));
    Click("MapsCloseButton");
    EXPECT_TRUE(Shown("LoadOrNewCanvas"));
}

TEST_F(MapsBrowserTest, CataloguePicturesComeOnlyOverTheWebAndWithinTheirSizeCap) {
    const fs::path picture = dir / "p.png";
    // Needs Python with Pillow; ASSERT stops the test here if the picture cannot be made, since
    // the sizes below depend on it.
    ASSERT_EQ(std::system((std::string(BRICKMOR_PYTHON) + " -c \"import sys; from PIL import Image; "
                           "Image.new('RGB', (64, 48), (200, 40, 40)).save(sys.argv[1])\" " + picture.string())
                              .c_str()),
              0);
    const auto bytes = Files::ReadAllBytes(picture.string());
    ASSERT_TRUE(bytes.has_value());
    const std::string png(bytes->begin(), bytes->end());
    ServeList(R"({"count": 3, "maps": [{"id": "A", "preview": "http://maps.test/a.png"},
        {"id": "B", "preview": "http://maps.test/big.png"}, {"id": "C", "preview": "file:///etc/passwd"}]})");
    http.SetResponse(HttpMethod::Get, "http://maps.test/a.png", Ok(png));
    // A valid picture followed by zero bytes, making the body longer than the cap by the picture's
    // own size. Its start is still a whole picture, so a missing texture comes from the length
    // check.
    http.SetResponse(HttpMethod::Get, "http://maps.test/big.png", Ok(png + std::string(MapCard::kMaxPictureBytes, '\0')));
    OpenBrowser();
    Frames();
    ASSERT_EQ(Cards().size(), 3u);
    const auto* shown = Cards()[0]->Image->texture().get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 64) << "decoded at the picture's size";
    EXPECT_EQ(Cards()[1]->Image->texture(), nullptr) << "past the cap: not decoded";
    EXPECT_EQ(Cards()[2]->Image->texture(), nullptr);
    EXPECT_FALSE(Asked("file:///etc/passwd")) << "no other scheme is asked for";
}

TEST(ListPaging, CountsPagesAtLeastOneAndWrapsBothWays) {
    ListPaging paging;
    struct Case {
        std::int64_t count;
        int pages;
    };
    // Pages are the count divided by 10 and rounded up, with 1 as the minimum: 10 gives 1, 11
    // gives 2, and 0 or -3 give 1. INT32_MAX is 214748364.7 pages and rounds to 214748365, which
    // catches a 32-bit overflow in the rounding.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{25, 3},
                         Case{INT32_MAX, 214748365}})
        EXPECT_EQ(paging.PageCount(c.count), c.pages) << c.count;
    // CurrentPage counts from 0 and starts there, so with 3 pages Prev goes to 2 and Next returns
    // to 0.
    paging.Prev(3);
    EXPECT_EQ(paging.CurrentPage, 2);
    paging.Next(3);
    EXPECT_EQ(paging.CurrentPage, 0);
    paging.Next(0);
    EXPECT_EQ(paging.CurrentPage, 0) << "no modulo by zero";
}

}  // namespace
