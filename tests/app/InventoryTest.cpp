/*
 * Plays the build scene's inventory views from the outside: the fixture loads the scene into a
 * fresh engine, and the tests click cells and buttons, then read the item list, the quick access
 * slots and the tool in hand. A slot holds a position in the item list, or -1 when empty, so many
 * checks go from a slot through the list to a caption. The build bar, the popup and the popup's
 * own bar share one list and one set of slots, and a change made through one must reach the
 * others. Saves and mod entries have to be set before Open, because loading the scene uses them.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/BuildScene.h"
#include "app/ServicesSetup.h"
#include "app/services/Localization.h"
#include "app/BuildSceneDemo.h"
#include "app/DependencyInjector.h"
#include "app/inventory/InventoryPopup.h"
#include "app/inventory/ItemIcon.h"
#include "app/inventory/QuickAccessInventoryPanel.h"
#include "app/inventory/QuickAccessPanel.h"
#include "app/services/AdsManager.h"
#include "app/services/AnalyticsService.h"
#include "app/services/ItemInfo.h"
#include "app/services/RatePromptPrefs.h"
#include "core/EventBus.h"
#include "core/Subscription.h"
#include "core/build/BuildController.h"
#include "core/build/IBuildTool.h"
#include "core/inventory/InventoryDefaults.h"
#include "core/inventory/InventoryItemList.h"
#include "core/inventory/QuickAccessSlots.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "player/input/SmartInputManager.h"
#include "saves/SaveManager.h"

namespace fs = std::filesystem;

namespace {

using Slots = std::array<int32_t, QuickAccessSlots::kSlotCount>;

// Remembers what the hand was given when it became current.
class RecordingTool final : public IBuildTool {
public:
    // Gets one element for each Enter call, in call order, so comparing the whole vector checks
    // the data and the number of entries at once.
    std::vector<std::string> Entered;
    void Enter(const std::string& itemData) override { Entered.push_back(itemData); }
    void FixedTick() override {}
    void Use() override {}
    void Exit() override {}
    void Tick() override {}
};

// A null button, a missing Caption child or a child without a Text gives "<no caption>". That
// keeps a broken hierarchy apart from an empty slot, whose caption is expected to exist and hold
// an empty string.
std::string CaptionOf(const GameObject* button) {
    const Transform* caption = button ? button->transform()->Find("Caption") : nullptr;
    const Text* text = caption ? caption->gameObject()->GetComponent<Text>() : nullptr;
    return text ? text->text() : "<no caption>";
}

// Gives null when the button, its Icon child or the Image on that child is missing. A result that
// isn't null says only that the component is there; whether it has a picture is told by its
// sprite().
const Image* IconOf(const GameObject* button) {
    const Transform* icon = button ? button->transform()->Find("Icon") : nullptr;
    return icon ? icon->gameObject()->GetComponent<Image>() : nullptr;
}

// The uuid goes into ItemData, the string a tool is later expected to get in Enter. The icon path
// is only stored here, and the tests pass paths in their temporary directory where they create no
// picture.
ItemInfo ModEntry(const std::string& name, const std::string& uuid, const fs::path& icon) {
    ItemInfo item;
    item.ItemType = ItemType::SimpleModBlock;
    item.Icon = icon.string();
    item.Title = name;
    item.Description = name + " from a mod";
    item.Credit = "MOD: " + name + " version: 1";
    item.ItemData = uuid;
    item.IsMod = true;
    return item;
}

// The build scene without its demo (which changes the hand as it builds), its inventory views and
// the usage events they log.
class InventoryScene : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        // The process id separates test programs running side by side, the counter separates
        // fixtures within one process, and the random number covers a process id that comes round
        // again while an old directory is still there.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("brickmor-inventory-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        // Set before a scene is loaded, so that what the program keeps under its persistent path
        // lands in this test's own directory.
        Application::SetPersistentDataPath(dir_.string());
        Localization::Clear();
        ServicesSetup::Install();  // the program's translation table
        // The save manager is a singleton that outlives the fixture, so a level left over from
        // another test would otherwise be restored by the next scene load.
        SaveManager::Instance().LoadAfterScene = false;
        SaveManager::Instance().LoadedSave = LevelSave{};
        // The sink holds a pointer to this fixture and keeps only the event's name, copied into a
        // string because the view it gets need not outlast the call.
        AnalyticsService::SetSink([this](std::string_view name, const AnalyticsService::Params&) {
            events_.emplace_back(name);
        });
    }
    void TearDown() override {
        // Goes first because the sink points at this fixture: events logged by the steps below are
        // no longer recorded, and none can reach the fixture after it is destroyed.
        AnalyticsService::SetSink(nullptr);
        DependencyInjector::SetModEntriesProvider(nullptr);
        PlayerPrefs::DeleteKey("timespent");
        AdsManager::Reset();
        Application::SetProcessSpawner(nullptr);
        Time::SetTimeScale(1.0f);
        UiEvents::Reset();
        SaveManager::Instance().LoadAfterScene = false;
        SaveManager::Instance().LoadedSave = LevelSave{};
        // The scene is torn down while the persistent path still names the temporary directory.
        // Only afterwards is the path cleared and the directory deleted, so objects that are still
        // alive don't lose their files.
        Engine::Reset();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }

    // Fills the view pointers the tests use. A failed ASSERT returns from this function only, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE; without that a test would run on with null
    // pointers.
    void Open() {
        BuildScene::Register();
        ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
        // Destroyed at once and before the first Step, so the demo gets no frame in which to
        // change the tool in hand.
        if (auto* demo = GameObject::FindObjectOfType<BuildSceneDemo>()) DestroyImmediate(demo->gameObject());
        Engine::Step(0.02f);
        injector = GameObject::FindObjectOfType<DependencyInjector>();
        ASSERT_NE(injector, nullptr);
        // These are plain pointers to objects the scene owns. They are good until the scene is
        // torn down and must not be deleted here.
        bar = injector->QuickAccessPanel.get();
        popupBar = injector->QuickAccessInventoryPanel.get();
        popup = injector->InventoryPopup.get();
        controller = injector->BuildController.get();
        ASSERT_TRUE(bar && popupBar && popup && controller) << "the canvas made the three views";
        ASSERT_TRUE(injector->Inventory && injector->QuickAccess);
    }
    static void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
    // Looks the kind up in the live list and gives the number a slot must hold for it, which
    // spares the tests fixed positions that shift when entries are added.
    int Pos(ItemType type) const { return injector->Inventory->IndexOf(type); }
    // Returns the live array by reference. Writing an element is a plain store that notifies
    // nobody, unlike SetSlot, so tests that write here drive the views afterwards with a click or
    // Init.
    Slots& QuickSlots() const { return injector->QuickAccess->Slots; }
    bool Logged(std::string_view name) const { return std::find(events_.begin(), events_.end(), name) != events_.end(); }
    // Puts the title through the icon's own caption rule, so a comparison doesn't depend on where
    // a long word is broken. The breaking itself is checked by the table in ItemCaption.
    std::string TitleCaption(int position) const { return ItemIcon::CaptionText((*injector->Inventory)[size_t(position)].Title); }
    // False means that there is no such cell or that the click didn't arrive. A click on a cell
    // without an item still counts as delivered, so callers check the selection separately.
    bool ClickCell(int cell) const {
        GameObject* go = popup->Cell(cell);
        return go && UiEvents::Click(go->GetComponent<Button>());
    }

    fs::path dir_;
    // Collects names over the whole test, so Logged can be satisfied by an earlier action unless
    // the test clears this first.
    std::vector<std::string> events_;
    DependencyInjector* injector = nullptr;
    QuickAccessPanel* bar = nullptr;
    QuickAccessInventoryPanel* popupBar = nullptr;
    InventoryPopup* popup = nullptr;
    BuildController* controller = nullptr;
};

TEST_F(InventoryScene, TheSceneHandsOneListAndOneSetOfSlotsToTheThreeViews) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(injector->Inventory->size(), 90u) << "63 built-in and 27 further items, no mods";
    // These compare the pointers, not the contents: equal copies would pass a content check but
    // would drift apart after the first change.
    EXPECT_EQ(bar->Inventory, injector->Inventory);
    EXPECT_EQ(popupBar->QuickAccess, injector->QuickAccess);
    EXPECT_EQ(popup->QuickAccess, injector->QuickAccess);
    EXPECT_EQ(QuickSlots(), QuickAccessSlots::DefaultSlots());
    // Init: row 0 on both bars, slot 0 (the cube) in hand, the grid made.
    EXPECT_EQ(bar->SelectedSlot(), 0);
    EXPECT_EQ(controller->SelectedTool(), ItemType::Cube);
    // A row has 8 cells. The 90 items fill 11 rows and leave 2 over, so there are 12 rows, 12 * 8
    // = 96.
    EXPECT_EQ(popup->CellCount(), 96);
    for (int i = 0; i < QuickAccessBar::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CaptionOf(bar->Buttons[size_t(i)].get()), TitleCaption(QuickSlots()[size_t(i)]));
        EXPECT_EQ(CaptionOf(popupBar->Buttons[size_t(i)].get()), TitleCaption(QuickSlots()[size_t(i)]));
    }
    // The test script clicks the views by these names.
    for (const char* name : {"QuickAccessButton0", "QuickAccessButton4", "QuickAccessRowSwitcher", "QuickAccessSelection",
                             "InventoryButton"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    popup->ShowPopup();
    for (const char* name : {"InventoryPopup", "InventoryDarkBack", "InventoryCell0", "InventoryCell95", "InventoryItemName",
                             "InventoryItemDescription", "InventoryCredit", "AddToQuickAccessButton",
                             "InventoryCreditsButton", "InventoryCloseButton", "InventoryQuickButton0",
                             "InventoryQuickButton4", "InventoryRowSwitcher"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    // With 96 cells the numbering ends at 95, so this name would mean one cell too many.
    EXPECT_EQ(GameObject::Find("InventoryCell96"), nullptr);
}

// The expected cell count is (items / 8 + 1) * 8 in whole numbers, and the content height is 100
// for each row plus 10. A part row serves as the free one, while a full last row gets another
// after it.
TEST_F(InventoryScene, TheGridKeepsAFreeRowAfterTheLastItem) {
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        size_t items;
        int cells;
        float height;
        const char* why;
    };
    // Worked through: 96 items give 96 / 8 + 1 = 13 rows, so 104 cells and a height of 1310; 7
    // items give one row, 8 cells and 110. The cases run on one popup in this order, so the grid
    // has to shrink after 104 cells and then grow to 128.
    const Case cases[] = {
        {90, 96, 1210, "the scene's own list: 12 rows"},
        {96, 104, 1310, "a full last row gets a free row after it"},
        {0, 8, 110, "an empty list still shows one row"},
        {7, 8, 110, "a part row is the free one"},
        {120, 128, 1610, "growing again after the list grew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto list = std::make_shared<InventoryItemList>();
        InventoryDefaults::AddBase(*list);
        InventoryDefaults::AddLate(*list);
        // The base and late entries make 90. A case that wants fewer starts again from an empty
        // list, and the loop below fills up with mod entries: 7 items are seven of them, 96 are
        // the 90 and six more.
        if (c.items < list->size()) list = std::make_shared<InventoryItemList>();
        while (list->size() < c.items) list->Add(ModEntry("m" + std::to_string(list->size()), "u", dir_ / "none.png"));
        popup->Inventory = list;
        popup->ShowPopup();  // every showing refreshes the grid
        EXPECT_EQ(popup->CellCount(), c.cells);
        EXPECT_FLOAT_EQ(popup->Content->sizeDelta.y, c.height);
        int active = 0;
        // Walks on until Cell gives null instead of stopping at CellCount, so cells left over from
        // a longer list are counted as well if they are still active.
        for (int i = 0; popup->Cell(i); ++i) active += popup->Cell(i)->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, c.cells);
        ASSERT_NE(popup->Cell(c.cells - 1), nullptr);
        EXPECT_EQ(popup->Cell(c.cells - 1)->name(), "InventoryCell" + std::to_string(c.cells - 1));
        // Every cell's click is bound to its own index, the copies' included.
        if (c.items > 0) {
            EXPECT_TRUE(ClickCell(int(c.items) - 1));
            EXPECT_EQ(popup->SelectedPosition(), int(c.items) - 1);
        }
        // The last cell lies past the last item in each case, for example cell 7 with items 0 to
        // 6. The selection must stay where the click before put it, or at -1 for the empty list,
        // which also shows that no selection came over from the previous case.
        EXPECT_TRUE(ClickCell(c.cells - 1));
        EXPECT_EQ(popup->SelectedPosition(), c.items > 0 ? int(c.items) - 1 : -1) << "an empty cell changes nothing";
        popup->Close();
    }
}

// Two taps on the same item within the interval put it into the first slot holding -1, searching
// from the first slot of the row shown by the popup's bar up to slot 14, without going round to
// the start. Row r begins at slot 5 * r. The gaps of 0.1 and 0.6 seconds lie on either side of the
// interval.
TEST_F(InventoryScene, ADoubleTapAddsTheItemFromTheShownRowOn) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const Slots start = QuickAccessSlots::DefaultSlots();
    struct Case {
        const char* why;
        // Counted from 0 and reached by clicking the switcher that many times after Init.
        int row;                                      // of the popup's bar
        std::vector<std::pair<int, int32_t>> before;  // slot, entry set first
        std::vector<int> taps;
        float gap;  // seconds between taps
        bool stopClock;
        std::vector<std::pair<int, int32_t>> want;  // slots changed from `before`
        int selected;
    };
    const Case cases[] = {
        {"row 0 is full: the item lands in the next row's first free slot", 0, {}, {7, 7}, 0.1f, false, {{5, 7}}, 7},
        {"the shown row's first free slot", 1, {{5, 3}}, {7, 7}, 0.1f, false, {{6, 7}}, 7},
        {"a full shown row: the next row with a free slot", 1, {{5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}, {7, 7}, 0.1f,
         false, {{10, 7}}, 7},
        {"nothing free from the shown row to the end: nothing, even with row 0 free", 2,
         {{0, -1}, {10, 3}, {11, 3}, {12, 3}, {13, 3}, {14, 3}}, {7, 7}, 0.1f, false, {}, 7},
        {"two quick taps on two items select the second and add nothing", 0, {}, {7, 8}, 0.1f, false, {}, 8},
        {"taps further apart than the interval only select", 0, {}, {7, 7}, 0.6f, false, {}, 7},
        {"an empty cell selects nothing and adds nothing", 0, {}, {95, 95}, 0.1f, false, {}, -1},
        {"a mod stopping the game clock does not merge slow taps", 0, {}, {7, 7}, 0.6f, true, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        injector->QuickAccess->Assign(start);
        popup->ShowPopup();
        // Puts the popup's bar back on row 0, which the previous case may have left, so that the
        // switcher clicks below count from a known row.
        popupBar->Init();
        for (int r = 0; r < c.row; ++r) ASSERT_TRUE(UiEvents::ClickNamed("InventoryRowSwitcher"));
        Slots want = start;
        // Each preset goes into the live slots and into the expected copy alike, which lets the
        // want column name only what the taps should change. In the second case slot 5 is preset
        // to 3 in both, and then slot 6 alone is expected to become 7.
        for (const auto& [slot, entry] : c.before) QuickSlots()[size_t(slot)] = want[size_t(slot)] = entry;
        for (const auto& [slot, entry] : c.want) want[size_t(slot)] = entry;
        // With the scale at 0 the scaled game time stands still, so two taps 0.6 seconds apart
        // would look simultaneous to code measuring by it. The last case passes only if the
        // interval is measured in unscaled time.
        Time::SetTimeScale(c.stopClock ? 0.0f : 1.0f);
        for (size_t t = 0; t < c.taps.size(); ++t) {
            // Time moves only between taps, not before the first, so the distance between two taps
            // is exactly one step of the gap.
            if (t > 0) Engine::Step(c.gap);
            ClickCell(c.taps[t]);
        }
        Time::SetTimeScale(1.0f);
        EXPECT_EQ(QuickSlots(), want);
        EXPECT_EQ(popup->SelectedPosition(), c.selected);
        popup->Close();
    }
}

// Follows one selection through the texts and the marker, and then replaces the list to check that
// showing the popup again clears all of it.
TEST_F(InventoryScene, TheSelectedItemsTextsShowAndTheMarkerSitsOnItsCell) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryButton"));
    const int timer = Pos(ItemType::Timer);
    ASSERT_TRUE(ClickCell(timer));
    const ItemInfo& item = (*injector->Inventory)[size_t(timer)];
    EXPECT_EQ(popup->ItemName->text(), item.Title);
    EXPECT_EQ(popup->ItemName->text(), "Timer") << "the table's words, not the key";
    EXPECT_EQ(popup->ItemDescription->text(), item.Description);
    EXPECT_EQ(popup->ItemDescription->text(), "Sends its signal on after a set delay.");
    // The credit is optional, and an item without one is expected to show an empty text.
    EXPECT_EQ(popup->Credit->text(), item.Credit.value_or(""));
    ASSERT_TRUE(popup->Selection->activeSelf());
    EXPECT_EQ(popup->Selection->transform()->parent(), popup->Cell(timer)->transform())
        << "inside the cell, it scrolls and clips with it";
    // Growing the grid copies the first cell: the marker must not be copied with it.
    ASSERT_TRUE(ClickCell(0));
    auto longer = std::make_shared<InventoryItemList>(*injector->Inventory);
    // The 90 items and these 20 make 110, so the grid needs 110 / 8 + 1 = 14 rows, the 112 cells
    // checked below.
    for (int i = 0; i < 20; ++i) longer->Add(ModEntry("m", "u", dir_ / "none.png"));
    popup->Inventory = longer;
    popup->ShowPopup();
    EXPECT_EQ(popup->CellCount(), 112);
    // Showing the popup drops the selection made before, so the marker is hidden, the position is
    // back at -1 and the name is empty.
    EXPECT_FALSE(popup->Selection->activeSelf());
    EXPECT_EQ(popup->SelectedPosition(), -1);
    EXPECT_EQ(popup->ItemName->text(), "");
    // Looks for the marker by name in each cell. Cell 0 held it when the list was replaced, so the
    // check also needs the marker itself to have left that cell, not only that the new cells have
    // no copy.
    for (int i = 0; i < popup->CellCount(); ++i)
        EXPECT_EQ(popup->Cell(i)->transform()->Find("InventorySelection"), nullptr) << "cell " << i;
    // Adding with nothing selected does nothing.
    const Slots before = QuickSlots();
    ASSERT_TRUE(UiEvents::ClickNamed("AddToQuickAccessButton"));
    EXPECT_EQ(QuickSlots(), before);
}

// A slot is row * 5 + column, so column 2 goes from slot 2 to 7 to 12 and, after the last of the
// three rows, back to 2. The row text counts from 1.
TEST_F(InventoryScene, SwitchingRowsKeepsTheColumnAndTheHandFollows) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Slots 7 and 12 are empty by default, and without items there the hand would hold Nothing in
    // both rows and couldn't show that it follows.
    QuickSlots()[7] = Pos(ItemType::Switch);
    QuickSlots()[12] = Pos(ItemType::Timer);
    ASSERT_TRUE(UiEvents::ClickNamed("QuickAccessButton2"));
    EXPECT_EQ(controller->SelectedTool(), ItemType::ConnectionTool);
    struct Step {
        int slot;
        ItemType hand;
        const char* rowText;
    };
    const Step steps[] = {{7, ItemType::Switch, "2"}, {12, ItemType::Timer, "3"}, {2, ItemType::ConnectionTool, "1"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.slot);
        ASSERT_TRUE(UiEvents::ClickNamed("QuickAccessRowSwitcher"));
        EXPECT_EQ(bar->SelectedSlot(), s.slot);
        EXPECT_EQ(controller->SelectedTool(), s.hand);
        EXPECT_EQ(bar->RowSwitcherText->text(), s.rowText);
        EXPECT_EQ(CaptionOf(bar->Buttons[2].get()), TitleCaption(QuickSlots()[size_t(s.slot)]));
        // The marker's place depends on the column alone, so it stays put through the row
        // switches. Column 2 is the middle of five and sits at x 0; column 4 is expected at 200.
        EXPECT_EQ(bar->Selection->GetComponent<RectTransform>()->anchoredPosition, Vector2(0, 50));
    }
    // The marker moves with the column; an empty slot empties the hand.
    ASSERT_TRUE(UiEvents::ClickNamed("QuickAccessRowSwitcher"));
    // The switch just before put the bar on the second row, where button 4 stands for slot 1 * 5 +
    // 4 = 9. That slot is empty, so the hand must let go of the connection tool.
    ASSERT_TRUE(UiEvents::ClickNamed("QuickAccessButton4"));
    EXPECT_EQ(bar->SelectedSlot(), 9);
    EXPECT_EQ(bar->Selection->GetComponent<RectTransform>()->anchoredPosition, Vector2(200, 50));
    EXPECT_EQ(controller->SelectedTool(), ItemType::Nothing);
    EXPECT_EQ(CaptionOf(bar->Buttons[0].get()), "") << "row 2 starts with an empty slot";
    // Each bar keeps its own row; the popup's logs its switch.
    EXPECT_EQ(popupBar->CurrentRow, 0);
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryButton"));
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryRowSwitcher"));
    EXPECT_EQ(popupBar->CurrentRow, 1);
    // The build bar has been on row 1 since the switch further up, so the equal numbers are no
    // sign of a shared row. The 0 read from the popup's bar before its own click shows that they
    // are separate.
    EXPECT_EQ(bar->CurrentRow, 1);
    EXPECT_EQ(popupBar->RowSwitcherText->text(), "2");
    EXPECT_TRUE(Logged("qa row switcher click"));
}

// Walks one slot change after another through both bars. The hand is tied to the selected slot,
// here slot 1, and not to the slot that changed last.
TEST_F(InventoryScene, SlotChangesReachBothBarsAndTheHand) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(UiEvents::ClickNamed("QuickAccessButton1"));
    EXPECT_EQ(controller->SelectedTool(), ItemType::Hammer);
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryButton"));
    // Removing the slot in hand leaves the player empty-handed; another slot leaves the hand.
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryQuickButton1"));
    // Clicking a button on the popup's bar empties its slot, whereas the same click on the build
    // bar selects it.
    EXPECT_EQ(QuickSlots()[1], -1);
    EXPECT_EQ(controller->SelectedTool(), ItemType::Nothing);
    EXPECT_EQ(CaptionOf(bar->Buttons[1].get()), "");
    EXPECT_EQ(CaptionOf(popupBar->Buttons[1].get()), "");
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryQuickButton3"));
    EXPECT_EQ(controller->SelectedTool(), ItemType::Nothing);
    // An item added to the selected slot goes to the hand at once; both bars show it.
    const int timer = Pos(ItemType::Timer);
    ASSERT_TRUE(ClickCell(timer));
    // Slots 1 and 3 are both free now. The add button takes the first free one from the shown row
    // on, which is slot 1, the selected one.
    ASSERT_TRUE(UiEvents::ClickNamed("AddToQuickAccessButton"));
    EXPECT_EQ(QuickSlots()[1], timer);
    EXPECT_EQ(controller->SelectedTool(), ItemType::Timer);
    EXPECT_EQ(CaptionOf(bar->Buttons[1].get()), TitleCaption(timer));
    EXPECT_EQ(CaptionOf(popupBar->Buttons[1].get()), TitleCaption(timer));
    EXPECT_TRUE(Logged("item 2 quick - Timer"));
    // A change outside the shown row redraws no button of it.
    ASSERT_TRUE(UiEvents::ClickNamed("AddToQuickAccessButton"));
    // Slot 1 is taken again, so the second click goes on to slot 3. The same item may sit in two
    // slots.
    EXPECT_EQ(QuickSlots()[3], timer);
    // Slot 5 is the first of the second row and shares column 0 with slot 0. A bar that looked
    // only at the column would draw the sign on button 0 while the first row is showing.
    injector->QuickAccess->SetSlot(Pos(ItemType::Sign), 5);
    EXPECT_EQ(QuickSlots()[5], Pos(ItemType::Sign));
    EXPECT_EQ(CaptionOf(bar->Buttons[0].get()), TitleCaption(QuickSlots()[0]));
    EXPECT_EQ(controller->SelectedTool(), ItemType::Timer);
}

// Positions can point past the end when the list is shorter than the one they were made for. Both
// bars must draw such a slot as empty, but only the build bar writes -1 into it.
TEST_F(InventoryScene, TheBuildBarEmptiesPositionsTheListNoLongerHolds) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const int32_t count = int32_t(injector->Inventory->size());
    // Valid positions run from 0 to count - 1, so this is the smallest one that is out of range.
    QuickSlots()[3] = count;  // one past the end
    QuickSlots()[8] = 500;
    popupBar->Init();
    EXPECT_EQ(QuickSlots()[3], count) << "only the build bar repairs";
    EXPECT_EQ(CaptionOf(popupBar->Buttons[3].get()), "");
    ASSERT_TRUE(UiEvents::ClickNamed("QuickAccessRowSwitcher"));
    // Slot 3 lies in the first row and slot 8 in the second, yet a single switch clears both, so
    // the repair covers more than the row that comes into view.
    EXPECT_EQ(QuickSlots()[3], -1);
    EXPECT_EQ(QuickSlots()[8], -1);
    EXPECT_EQ(controller->SelectedTool(), ItemType::Nothing) << "slot 5 is empty";
    EXPECT_EQ(QuickSlots()[2], 1) << "a position inside the list stays";
}

// Follows a mod entry from the provider through the grid and a slot to the tool that receives its
// data.
TEST_F(InventoryScene, ModEntriesShowTheirIconAndHandTheirDataToTheController) {
    const fs::path icon = dir_ / "mods" / "crate" / "icon.png";
    // Has to be in place before Open, since the list is filled while the scene loads. The lambda
    // keeps its own copy of the path, and TearDown removes the provider again.
    DependencyInjector::SetModEntriesProvider([icon](InventoryItemList& list) {
        list.AddUnique(ModEntry("Crate", "uuid-crate", icon));
    });
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(injector->Inventory->size(), 91u);
    // The built-in items take positions 0 to 62. The mod entry pushes the later ones up by one,
    // while the cube at 33 stays where it is.
    const int mod = 63;  // after the 63 built-in items, before the further ones
    ASSERT_TRUE((*injector->Inventory)[mod].IsMod);
    // One more item needs no new row: 91 / 8 + 1 is still 12.
    EXPECT_EQ(popup->CellCount(), 96);

    // The mod's cell shows a picture (the registry's stand-in for an unreadable icon), no title; a
    // built-in cell has no picture and shows its title.
    const Image* modIcon = IconOf(popup->Cell(mod));
    ASSERT_NE(modIcon, nullptr);
    EXPECT_NE(modIcon->sprite(), nullptr);
    EXPECT_EQ(modIcon->color(), popup->ItemColor);
    EXPECT_EQ(CaptionOf(popup->Cell(mod)), "");
    const Image* hammerIcon = IconOf(popup->Cell(0));
    EXPECT_EQ(hammerIcon->sprite(), nullptr);
    EXPECT_EQ(hammerIcon->color(), popup->EmptyColor);
    EXPECT_EQ(CaptionOf(popup->Cell(0)), TitleCaption(0));
    // An empty string, not "<no caption>": a cell without an item keeps its Caption child with
    // nothing in it.
    EXPECT_EQ(CaptionOf(popup->Cell(95)), "");

    // The tutorial points at cells by kind.
    EXPECT_EQ(popup->GetItemButton(ItemType::SimpleModBlock), popup->Cell(mod)->GetComponent<Button>());
    EXPECT_EQ(popup->GetItemButton(ItemType::Cannon), popup->Cell(mod + 3)->GetComponent<Button>());
    EXPECT_EQ(popup->GetItemButton(ItemType::Cube), popup->Cell(33)->GetComponent<Button>());
    EXPECT_EQ(popup->GetItemButton(ItemType::Nothing), nullptr);

    ASSERT_TRUE(UiEvents::ClickNamed("InventoryButton"));
    ASSERT_TRUE(ClickCell(mod));
    EXPECT_EQ(popup->Credit->text(), "MOD: Crate version: 1");

    // The block tool enters already knowing which mod block it places.
    auto recorder = std::make_shared<RecordingTool>();
    // Takes the place of the tool registered for this kind, and must do so before slot 4 is
    // selected for its Enter call to be recorded.
    controller->ToolsControls[ItemType::SimpleModBlock] = recorder;
    injector->QuickAccess->ClearSlot(4);
    injector->QuickAccess->SetSlot(mod, 4);
    // The bar hasn't been clicked since the slot was set, so the picture on its button comes from
    // the slot change alone.
    EXPECT_NE(IconOf(bar->Buttons[4].get())->sprite(), nullptr);
    ASSERT_TRUE(UiEvents::ClickNamed("QuickAccessButton4"));
    EXPECT_EQ(controller->SelectedTool(), ItemType::SimpleModBlock);
    // One element means that selecting the slot entered the tool once, with the entry's ItemData
    // already passed in.
    EXPECT_EQ(recorder->Entered, std::vector<std::string>{"uuid-crate"});
}

// Each case starts on slot 3 of the first row, so an expected slot of 3 means the keys were
// ignored. Key 6 goes from 3 to 3 + 5 = 8, while 2 pressed together with 6 selects slot 1 and
// leaves the row alone.
TEST_F(InventoryScene, KeysOneToSixWorkTheBuildBarExceptWhileTyping) {
    ASSERT_NO_FATAL_FAILURE(Open());
    GameObject* fieldObject = GameObject::Create("TestField", GameObject::Find("BuildCanvas")->transform());
    fieldObject->AddComponent<RectTransform>();
    fieldObject->AddComponent<Image>();
    auto* field = fieldObject->AddComponent<InputField>();
    struct Case {
        const char* why;
        std::vector<KeyCode> keys;  // pressed in one frame
        bool typing;
        int slot;
        int row;
    };
    const Case cases[] = {
        {"3 is the third button", {KeyCode::Alpha3}, false, 2, 0},
        {"5 is the last button", {KeyCode::Alpha5}, false, 4, 0},
        {"6 switches the row, keeping the column", {KeyCode::Alpha6}, false, 8, 1},
        {"one key a frame: the first match", {KeyCode::Alpha2, KeyCode::Alpha6}, false, 1, 0},
        {"7 is no slot key", {KeyCode::Alpha7}, false, 3, 0},
        {"digits typed into a text field stay there", {KeyCode::Alpha1, KeyCode::Alpha6}, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Init brings the bar back to the first row, which the case with key 6 leaves. Selecting
        // button 3 afterwards gives each case the same start.
        bar->Init();
        bar->OnButtonClicked(3);
        if (c.typing) {
            ASSERT_TRUE(UiEvents::Focus(field));
        }
        // The keys all go down before the step, so the bar finds them in the same frame and has to
        // pick one.
        for (KeyCode k : c.keys) InputInjector::KeyDown(k);
        Steps(1);
        for (KeyCode k : c.keys) InputInjector::KeyUp(k);
        // One frame with the keys up, so that a key used again by the next case counts as a new
        // press.
        Steps(1);
        UiEvents::Reset();
        EXPECT_EQ(bar->SelectedSlot(), c.slot);
        EXPECT_EQ(bar->CurrentRow, c.row);
    }
}

// The popup frees the cursor while it is open and on closing must bring back the state it found,
// not simply lock it: locked, free, locked for the mouse, and free throughout for touch.
TEST_F(InventoryScene, ShowingAndClosingFreeTheCursorLogAndMayAskForARating) {
    ASSERT_NO_FATAL_FAILURE(Open());
    std::vector<std::string> adverts;
    AdsManager::Reset();
    AdsManager::LastInterstitialTime = -1e9f;  // long since the last advert
    AdsManager::InterstitialPresenter = [&](std::string_view placement) { adverts.emplace_back(placement); };
    RatePromptPrefs::SystemMemoryMb = [] { return 3000; };
    int ratePrompts = 0;
    // The subscription is kept in a variable so that the listener stays registered for both cases;
    // it writes to the local counter and so must not outlive it.
    Subscription rateSub = EventBus::AddListener("ShowRatePopup", [&](const EventArgs&) { ++ratePrompts; });
    SmartInputManager* input = injector->InputManager.get();
    ASSERT_NE(input, nullptr);
    struct Case {
        const char* why;
        bool touch;  // the cursor is free from the start
        bool rateDue;
    };
    const Case cases[] = {
        {"mouse look: freed while open, locked again after", false, false},
        {"touch: stays free after closing", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set before the popup opens, because this is the state that closing is expected to
        // restore.
        if (c.touch) input->UnblockCursor();
        else input->BlockCursor();
        // Without this, the events of the first case would satisfy the Logged checks of the
        // second.
        events_.clear();
        adverts.clear();
        ratePrompts = 0;
        // Two hours of play make the rate prompt due (on a device with the memory for it).
        RatePromptPrefs::SetTimeSpent(c.rateDue ? 7200.0f : 0.0f);
        ASSERT_TRUE(UiEvents::ClickNamed("InventoryButton"));
        EXPECT_TRUE(popup->gameObject()->activeSelf());
        EXPECT_TRUE(popup->DarkBack->activeSelf());
        EXPECT_FALSE(input->cursorBlocked());
        EXPECT_TRUE(Logged("inventory popup open"));
        // Comparing the whole list also catches a second advert for the same opening.
        EXPECT_EQ(adverts, std::vector<std::string>{"inventoryopen"});
        Steps(3);
        EXPECT_FALSE(input->cursorBlocked()) << "nothing locks it again while the popup is open";
        ASSERT_TRUE(UiEvents::ClickNamed("InventoryCloseButton"));
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        EXPECT_FALSE(popup->DarkBack->activeSelf());
        EXPECT_EQ(input->cursorBlocked(), !c.touch);
        EXPECT_TRUE(Logged("inventory close"));
        // Counted after a full open and close, so a due prompt must come exactly once in the
        // round.
        EXPECT_EQ(ratePrompts, c.rateDue ? 1 : 0);
    }
    // TearDown doesn't reset this hook, so the test puts it back itself.
    RatePromptPrefs::SystemMemoryMb = nullptr;
}

// The two cases that must open nothing come first, while the record is still empty. The final size
// of 1 then belongs to the one item with a link.
TEST_F(InventoryScene, TheCreditsButtonOpensTheSelectedItemsLink) {
    ASSERT_NO_FATAL_FAILURE(Open());
    std::vector<std::vector<std::string>> opened;
    // Records the command line in place of starting a program, and returns true to report a
    // successful start.
    Application::SetProcessSpawner([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    auto list = std::make_shared<InventoryItemList>();
    ItemInfo credited = InventoryDefaults::MakeEntry(InventoryDefaults::BaseRows()[0]);
    credited.Credit = "by an artist";
    credited.CreditLink = "https://example.org/artist";
    list->Add(credited);
    list->Add(InventoryDefaults::MakeEntry(InventoryDefaults::BaseRows()[2]));  // no credit link
    // Replaced before the popup is opened, because showing it is what rebuilds the cells from the
    // list.
    popup->Inventory = list;
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryButton"));
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryCreditsButton"));
    EXPECT_TRUE(opened.empty()) << "nothing selected";
    ASSERT_TRUE(ClickCell(1));
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryCreditsButton"));
    EXPECT_TRUE(opened.empty()) << "an item without a link";
    ASSERT_TRUE(ClickCell(0));
    EXPECT_EQ(popup->Credit->text(), "by an artist");
    ASSERT_TRUE(UiEvents::ClickNamed("InventoryCreditsButton"));
    ASSERT_EQ(opened.size(), 1u);
    // Only the last argument is checked, the link itself; the command in front of it is left open.
    EXPECT_EQ(opened[0].back(), "https://example.org/artist");
}

// The save has to be filled and flagged before Open, since the scene load decides whether to
// restore a level.
TEST_F(InventoryScene, ARestoredLevelsQuickAccessShowsOnBothBars) {
    SaveManager& saves = SaveManager::Instance();
    saves.LoadedSave = LevelSave{};
    // Switch, empty, cube, a position no list holds; the rest is padded empty.
    saves.LoadedSave.QuickAccess = {7, -1, 33, 500};
    saves.LoadAfterScene = true;
    bool loaded = false;
    // Subscribed before the scene loads, so the event can't pass unheard even if it is sent during
    // the first step.
    Subscription loadedSub = EventBus::AddListener("SaveLoaded", [&](const EventArgs&) { loaded = true; });
    ASSERT_NO_FATAL_FAILURE(Open());
    // The restore takes an unknown number of frames. The limit of 200, which is 4 seconds of game
    // time, makes a restore that never finishes fail instead of hanging.
    for (int i = 0; i < 200 && !loaded; ++i) Steps(1);
    ASSERT_TRUE(loaded);
    // The four saved entries are followed by eleven of -1 to make fifteen, and 500 becomes -1
    // because it lies past the end of the list.
    EXPECT_EQ(QuickSlots(), (Slots{7, -1, 33, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // The two bars have different types, and the casts to their common base let one loop go over
    // both.
    for (QuickAccessBar* view : {static_cast<QuickAccessBar*>(bar), static_cast<QuickAccessBar*>(popupBar)}) {
        EXPECT_EQ(CaptionOf(view->Buttons[0].get()), TitleCaption(7));
        EXPECT_EQ(CaptionOf(view->Buttons[1].get()), "");
        EXPECT_EQ(CaptionOf(view->Buttons[2].get()), TitleCaption(33));
        EXPECT_EQ(CaptionOf(view->Buttons[3].get()), "");
        EXPECT_EQ(view->CurrentRow, 0);
    }
    EXPECT_EQ(bar->SelectedSlot(), 0);
    EXPECT_EQ(controller->SelectedTool(), ItemType::Switch) << "the restored first slot is in hand";
}

// Only words too long for the icon are broken: after a dot, and where a capital follows a small
// letter. The space gives the text a place to wrap.
TEST(ItemCaption, LongWordsGetBreakPoints) {
    struct Case {
        const char* title;
        const char* want;
        const char* why;
    };
    // "Item.Flank" has 10 characters and stays whole, while "Item.WheelBTR" has 13 and is split,
    // so the limit lies in between. No break falls inside BTR, since each of its later capitals
    // follows another capital. The Cyrillic title has letters of several bytes, which a split at
    // any byte would destroy.
    const Case cases[] = {
        {"Item.ConnectionTool", "Item. Connection Tool", "a key while no translation is loaded"},
        {"Wooden block", "Wooden block", "short words stay"},
        {"Item.Flank", "Item.Flank", "a word that fits stays"},
        {"Item.WheelBTR", "Item. Wheel BTR", "capitals after capitals stay together"},
        {"", "", "empty"},
        {"Ступенчатый_двигатель", "Ступенчатый_двигатель", "no ASCII break points: kept whole, bytes intact"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ItemIcon::CaptionText(c.title), c.want);
    }
}

}  // namespace
