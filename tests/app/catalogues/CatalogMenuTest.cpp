/*
 * Drives the saves catalogue from its index to a stored slot, with FakeHttp answering in place of
 * a server. The client pointer and the index address are globals that outlast a test, so the
 * fixture sets them in SetUp and takes them back in TearDown. A test first registers its answers,
 * then opens the catalogue through the menus, presses a row's download button and steps the engine
 * until the result is in. The outcome is judged by the files in the menu fixture's folder, the
 * popups and the recorded requests.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/catalogues/CatalogMenu.h"
#include "app/catalogues/CatalogRow.h"
#include "app/catalogues/CatalogueSettings.h"
#include "app/menus/SlotUI.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/ui/Button.h"
#include "engine/web/FakeHttp.h"
#include "saves/catalog/SavesCatalogClient.h"
#include "tests/app/menus/MenuFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndex = "http://127.0.0.1:9/sss/saves/v5/index.json";

class SavesCatalogScreen : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        CatalogueSettings::Http = &http;
        SavesCatalogClient::IndexUrl = kIndex;
    }
    void TearDown() override {
        // Emptied first, so a result still queued by one test cannot run after its FakeHttp is
        // gone or turn up in the next test.
        MainThreadQueue::Clear();
        CatalogueSettings::Http = nullptr;
        SavesCatalogClient::IndexUrl.clear();
        MenuFixture::TearDown();
    }
    // The entries are joined with commas by the caller. It has to be called before the screen
    // opens, because that is when the index is fetched.
    void Index(const std::string& entriesJson) {
        http.SetResponse(HttpMethod::Get, kIndex, HttpResponse{200, "{\"Entries\":[" + entriesJson + "]}", {}, {}});
    }
    // The values are pasted into the JSON as they are, so a quote or backslash in a name or
    // address would break the whole index.
    static std::string Entry(const std::string& name, const std::string& download) {
        return R"({"name":")" + name + R"(","size":"2 KB","author":"ann","description":"d","icon":"","download":")" + download + "\"}";
    }
    // The bytes of a real compressed level save.
    std::string LevelBytes() {
        // The save is written as a slot, read back as bytes and then deleted, so the helper leaves
        // no extra slot in the folder under test.
        WriteSlot("fixture_5_bms.txt", "BigWorld");
        std::ifstream in(dir / "fixture_5_bms.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        fs::remove(dir / "fixture_5_bms.txt");
        return s.str();
    }
    void OpenFromSlots() {
        Visit();
        Click("PlayButton");
        Click("LoadGameButton");
        Click("SlotsDownloadButton");
        for (int i = 0; i < 4; ++i) Engine::Step(0.02f);
        ASSERT_TRUE(Shown("CatalogCanvas"));
    }
    // Rows come in the order of the list's children, which the tests match with the order of the
    // index entries. Children without a CatalogRow are passed over.
    static std::vector<CatalogRow*> Rows() {
        std::vector<CatalogRow*> rows;
        Transform* content = GameObject::Find("CatalogListContent")->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* row = content->GetChild(i)->gameObject()->GetComponent<CatalogRow>()) rows.push_back(row);
        return rows;
    }
    static void Download(CatalogRow* row) { ASSERT_TRUE(UiEvents::Click(row->DownloadButton.get())); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // CatalogueSettings holds a bare pointer to this, so it must live until TearDown has cleared
    // that pointer.
    FakeHttp http;
};

}  // namespace

TEST_F(SavesCatalogScreen, ADownloadedSaveIsStoredUnderTheSlotNamingLoadedAndListed) {
    const std::string url = "http://127.0.0.1:9/sss/saves/v5/Castle_5_sss.txt";
    // Bridge has no answer registered; it is there to show a second row and is not downloaded.
    Index(Entry("Castle", url) + "," + Entry("Bridge", "http://127.0.0.1:9/Bridge_5_sss.txt"));
    http.SetResponse(HttpMethod::Get, url, HttpResponse{200, LevelBytes(), {}, {}});
    OpenFromSlots();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->NameText->text(), "Castle");
    EXPECT_EQ(rows[1]->NameText->text(), "Bridge");
    EXPECT_FALSE(Shown("CatalogEmpty"));

    Download(rows[0]);
    EXPECT_EQ(TextOf("CatalogDownloadName"), "Castle (2 KB)");
    EXPECT_TRUE(Shown("CatalogDownloadPopup"));
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    // The server's "Castle_5_sss.txt" is stored as "Castle_5_bms.txt": name and number stay, the
    // ending becomes the one local slots use.
    EXPECT_TRUE(fs::is_regular_file(dir / "Castle_5_bms.txt"));
    EXPECT_FALSE(fs::exists(dir / "Castle_5_sss.txt"));
    EXPECT_EQ(SaveManager::Instance().SaveName, "Castle");
    EXPECT_FALSE(loaded.empty()) << "the level's world opens";
    EXPECT_NE(std::find(adverts.begin(), adverts.end(), "catalog"), adverts.end());

    // The menus are opened again from the start, so the new save has to be found by the slot list
    // itself.
    Visit();
    Click("PlayButton");
    Click("LoadGameButton");
    for (int i = 0; i < 4; ++i) Engine::Step(0.02f);
    bool listed = false;
    Transform* content = GameObject::Find("SlotsListContent")->transform();
    for (int i = 0; i < content->childCount(); ++i)
        if (auto* slot = content->GetChild(i)->gameObject()->GetComponent<SlotUI>(); slot && slot->gameObject()->activeSelf())
            listed |= slot->SaveNameText->text() == "Castle";
    EXPECT_TRUE(listed);
}

TEST_F(SavesCatalogScreen, TheEmptyRowSaysWhatTheIndexGaveAndFailuresShowTheErrorPopup) {
    struct Case {
        const char* name;
        std::optional<HttpResponse> index;  // none: no index address set
        const char* empty;
        bool popup;
    } cases[] = {
        {"empty index", HttpResponse{200, R"({"Entries":[]})", {}, {}}, "Nothing found", false},
        {"server error", HttpResponse{500, "", {}, {}}, "Check internet connection", true},
        {"no connection", HttpResponse{0, "", {}, "Could not connect"}, "Check internet connection", true},
        {"not JSON", HttpResponse{200, "<html>", {}, {}}, "Check internet connection", true},
        {"no address", std::nullopt, "Check internet connection", true},
    };
    // The cases share one fixture, so each one sets or clears the address afresh and forgets the
    // requests of the one before.
    for (const Case& c : cases) {
        if (c.index) {
            SavesCatalogClient::IndexUrl = kIndex;
            http.SetResponse(HttpMethod::Get, kIndex, *c.index);
        } else {
            SavesCatalogClient::IndexUrl.clear();
        }
        http.ClearRequests();
        OpenFromSlots();
        EXPECT_EQ(TextOf("CatalogEmpty"), c.empty) << c.name;
        EXPECT_TRUE(Shown("CatalogEmpty")) << c.name;
        EXPECT_EQ(Shown("CatalogErrorPopup"), c.popup) << c.name;
        // Without an address nothing may be asked; in the other cases a request must have gone
        // out, even where it failed.
        EXPECT_EQ(http.requests().empty(), !c.index) << c.name;
        // The popup is dismissed first, so the Escape after it is meant for the catalogue.
        if (c.popup) Click("CatalogErrorOk");
        PressEscape();
        EXPECT_TRUE(Shown("SlotsCanvas")) << c.name << ": back leads to where it was opened";
    }
}

TEST_F(SavesCatalogScreen, ServerNamesThatAreNoSaveNameAreRefusedAndCutOrCancelledTransfersKeepTheEarlierSave) {
    const std::string level = LevelBytes();
    // The earlier save is of another world than `level`, so a slot that was replaced can be told
    // from one that was kept by its bytes.
    WriteSlot("Castle_5_bms.txt", "SpaceWorld");
    const std::string earlier = Read(dir / "Castle_5_bms.txt");
    // The first two entries fail on their address alone: "x.txt" does not follow the save naming
    // and "../a_5_sss.txt" is no web address. The other two both lead to the slot
    // "Castle_5_bms.txt", one with a real save and one with a body that is none.
    Index(Entry("Short", "http://127.0.0.1:9/x.txt") + "," + Entry("Up", "../a_5_sss.txt") + "," +
          Entry("Query", "http://127.0.0.1:9/Castle_5_sss.txt?q=1") + "," + Entry("Garbage", "http://127.0.0.1:9/Castle_5_sss.txt"));
    http.SetResponse(HttpMethod::Get, "http://127.0.0.1:9/Castle_5_sss.txt?q=1", HttpResponse{200, level, {}, {}});
    http.SetResponse(HttpMethod::Get, "http://127.0.0.1:9/Castle_5_sss.txt", HttpResponse{200, "not a save", {}, {}});
    OpenFromSlots();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    for (int i : {0, 1}) {
        http.ClearRequests();
        Download(rows[i]);
        Engine::Step(0.02f);
        EXPECT_TRUE(Shown("CatalogErrorPopup")) << i;
        // Refused before anything is fetched, not after the download.
        EXPECT_TRUE(http.requests().empty()) << i;
        Click("CatalogErrorOk");
    }

    // Cancelled before the transfer ends: no file, the earlier save stays.
    Download(rows[2]);
    // Pressed before the engine takes a step, so the result is not yet handled. The frames after
    // it give a late result the chance to do damage.
    Click("CatalogDownloadCancel");
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_EQ(Read(dir / "Castle_5_bms.txt"), earlier);
    EXPECT_TRUE(loaded.empty());

    // A body that is no level save never replaces the slot.
    Download(rows[3]);
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_TRUE(Shown("CatalogErrorPopup"));
    EXPECT_EQ(Read(dir / "Castle_5_bms.txt"), earlier);
    EXPECT_TRUE(loaded.empty());
    Click("CatalogErrorOk");

    // The address with a query names the save by its path alone.
    Download(rows[2]);
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_EQ(Read(dir / "Castle_5_bms.txt"), level);
    EXPECT_EQ(SaveManager::Instance().SaveName, "Castle");
    // Whatever is still in the downloads folder fails the test, after a cancelled, a refused and a
    // successful transfer. The iterator throws if the folder itself is missing.
    for (const auto& e : fs::directory_iterator(dir / "downloads")) ADD_FAILURE() << "left over: " << e.path();
}
