/*
 * Checks the list of saved levels: which files become rows, in what order and with what texts, and
 * what opening or deleting a row does. Files are written first, as one-byte files where only name
 * and time matter and as real saves where a row is opened. OpenSlots walks to the screen and runs
 * frames until the list is filled, and Rows reads it back. The write time decides the order, so
 * Age has to be called before OpenSlots.
 */
#include "app/menus/SlotUI.h"
#include "app/menus/SlotsMenu.h"

#include <filesystem>
#include <regex>

#include "MenuFixture.h"
#include "app/services/GameConstants.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace fs = std::filesystem;

namespace {

class SlotsScreen : public MenuFixture {
protected:
    void OpenSlots() {
        Visit();
        Click("PlayButton");
        Click("LoadGameButton");
        for (int i = 0; i < 4; ++i) Engine::Step(0.02f);  // the refresh waits for frame ends
        ASSERT_TRUE(Shown("SlotsCanvas"));
    }
    // Gives the active rows in the order of the list's children and skips children without a
    // SlotUI. The pointers belong to the current list, so they have to be fetched again once the
    // menu was reopened or the list refreshed.
    static std::vector<SlotUI*> Rows() {
        std::vector<SlotUI*> rows;
        Transform* content = GameObject::Find("SlotsListContent")->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* row = content->GetChild(i)->gameObject()->GetComponent<SlotUI>();
                row && row->gameObject()->activeSelf())
                rows.push_back(row);
        return rows;
    }
    // Looks the button up inside the given row, because every row has buttons of the same names
    // and a search by name alone could not tell them apart.
    static void Press(SlotUI* row, const char* button) {
        ASSERT_TRUE(UiEvents::Click(row->transform()->Find(button)->gameObject()->GetComponent<Button>())) << button;
    }
    static void Age(const fs::path& file, int minutesAgo) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    }
};

TEST_F(SlotsScreen, RowsNameTheSlotBeforeItsVersionNewestFirstAndSkipFilesWithoutANumber) {
    // The version is the last part before the suffix, so "my_red_car_5" splits into "my_red_car"
    // and 5 despite the other underscores. In "x_y_bms.txt" that place holds "y", which is no
    // number.
    Touch("my_red_car_5_bms.txt");
    Touch("old_4_sss.txt");
    Touch("x_y_bms.txt");
    Age(dir / "old_4_sss.txt", 90);
    OpenSlots();
    const std::vector<SlotUI*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->SaveName, "my_red_car");
    EXPECT_EQ(rows[0]->SaveNameText->text(), "my_red_car");
    EXPECT_EQ(rows[0]->SaverVersion, 5);
    EXPECT_FALSE(rows[0]->OldVersion->activeSelf());
    EXPECT_EQ(rows[0]->Background->color(), GameConstants::SlotColors()[1]);
    EXPECT_TRUE(std::regex_match(rows[0]->DateText->text(), std::regex(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d\])")))
        << rows[0]->DateText->text();
    // Touch writes a single byte.
    EXPECT_EQ(rows[0]->SizeText->text(), "1 B");

    EXPECT_EQ(rows[1]->SaveName, "old");
    EXPECT_EQ(rows[1]->SaverVersion, 4);
    EXPECT_TRUE(rows[1]->OldVersion->activeSelf()) << "an old save wears the badge";
    EXPECT_EQ(rows[1]->Background->color(), GameConstants::SlotColors()[0]);

    EXPECT_FALSE(Shown("Empty"));
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("x_y_bms.txt") != std::string::npos; }))
        << "the skipped file is logged";
    EXPECT_EQ(TextOf("SaveLocation"), dir.string());
}

TEST_F(SlotsScreen, BothFormsListedTheCompressedOneOpensAndOneDeleteRemovesBoth) {
    // The two forms hold different maps on purpose, so the map name found after opening tells
    // which file was read: StudioLight means the compressed one.
    WriteSlot("a_5_bms.txt", "StudioLight");
    WriteSlot("a_5_sss.txt", "SpaceWorld");
    OpenSlots();
    std::vector<SlotUI*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->SaveName, "a");
    EXPECT_EQ(rows[1]->SaveName, "a");

    // Either row opens the compressed form.
    Press(rows[1], "SlotOpenButton");
    EXPECT_TRUE(Shown("LoadingPanel"));
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_EQ(SaveManager::Instance().LoadedSave.MapName, "StudioLight");
    EXPECT_EQ(SaveManager::Instance().SaveName, "a");
    EXPECT_EQ(loaded, (std::vector<std::string>{"LevelCore", "StudioLight"}));
    EXPECT_EQ(adverts, (std::vector<std::string>{"loadingworld_slot"}));

    loaded.clear();
    OpenSlots();
    // The first opening left the menu scene, so the earlier row pointers must not be used any
    // more.
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    Press(rows[0], "SlotDeleteButton");
    EXPECT_TRUE(Shown("ConfirmDeletePopup"));
    // Escape has to close just the popup; the list behind it stays open, and the same row can be
    // pressed again.
    PressEscape();
    EXPECT_FALSE(Shown("ConfirmDeletePopup")) << "Escape keeps the save";
    EXPECT_TRUE(Shown("SlotsCanvas"));
    EXPECT_TRUE(fs::exists(dir / "a_5_bms.txt"));
    Press(rows[0], "SlotDeleteButton");
    Click("ConfirmDeleteYes");
    for (int i = 0; i < 4; ++i) Engine::Step(0.02f);
    EXPECT_FALSE(fs::exists(dir / "a_5_bms.txt"));
    EXPECT_FALSE(fs::exists(dir / "a_5_sss.txt"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Shown("Empty"));
    EXPECT_FALSE(Shown("ConfirmDeletePopup"));
}

TEST_F(SlotsScreen, APlainOnlySaveOpensWithoutAnAdvertAndAMissingMapKeepsTheMenuUsable) {
    WriteSlot("plain_4_sss.txt", "SpaceWorld");
    LevelSave island;
    island.Version = 5;
    island.MapName = "CustomWorld";
    // No map is installed in this test, so the save points to a map that cannot be found.
    island.CustomMapId = "island";
    island.GroundRoot = RootSave{};
    std::string error;
    ASSERT_TRUE(SaveSlotFiles::WriteCompressed((dir / "lost_5_bms.txt").string(), SaveJson::Write(island), &error));
    // Five minutes of age put this save second, which makes "lost" the first row.
    Age(dir / "plain_4_sss.txt", 5);
    OpenSlots();
    std::vector<SlotUI*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0]->SaveName, "lost");
    Press(rows[0], "SlotOpenButton");
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    // Fatal because back() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("island"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("not installed"), std::string::npos) << errors.back();
    EXPECT_FALSE(Shown("LoadingPanel")) << "the error closes the overlay";
    EXPECT_TRUE(Shown("SlotsCanvas"));
    EXPECT_TRUE(loaded.empty());

    // The row pointers are still usable, since the failed opening left the menu and its list in
    // place.
    Press(rows[1], "SlotOpenButton");
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_EQ(SaveManager::Instance().LoadedSave.MapName, "SpaceWorld");
    // Covers both clicks: neither the failed opening nor the plain save asked for an advert.
    EXPECT_TRUE(adverts.empty());
}

}  // namespace
