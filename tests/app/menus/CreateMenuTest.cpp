/*
 * Drives the screen that names and starts a new level by clicking through the menu's own objects,
 * and checks the offered names, the refusals and what an accepted name starts. Touch puts slot
 * files in the data folder first, because both the offered number and the taken names depend on
 * the files there. OpenCreate then walks from the main menu to the screen. Results are read from
 * the scene objects, PlayerPrefs, SaveManager and the fixture's `loaded` list. MakeDefaultName is
 * also called directly, with the world chosen through WorldSceneLoader's static state.
 */
#include "app/menus/CreateMenu.h"

#include "MenuFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace {

class CreateFlow : public MenuFixture {
protected:
    // The create screen for the world of that card, reached from the play screen.
    void OpenCreate(const char* card) {
        Visit();
        Click("PlayButton");
        Click("NewGameButton");
        Engine::Step(0.02f);
        Click(card);
        Engine::Step(0.02f);
        ASSERT_TRUE(Shown("CreateCanvas"));
    }
    static InputField* NameField() { return GameObject::Find("GameNameInput")->GetComponent<InputField>(); }
    std::string Refusal() const { return Shown("CreateErrorPopup") ? TextOf("CreateErrorMessage") : std::string(); }
};

TEST_F(CreateFlow, DefaultNamesTakeTheFirstFreeNumberOfTheWorldOrOfTheMapId) {
    // Numbers 0, 1 and 3 are taken, in both file forms and with different versions, so the first
    // gap is 2.
    Touch("BigWorld0_5_bms.txt");
    Touch("BigWorld1_5_sss.txt");
    Touch("BigWorld3_4_bms.txt");
    WorldSceneLoader::SetCurrentWorld(WorldId::BigWorld);
    EXPECT_EQ(CreateMenu::MakeDefaultName(), "BigWorld2");

    WorldSceneLoader::SetCurrentWorld(WorldId::CustomWorld);
    WorldSceneLoader::CurrentCustomMapId = "island";
    Touch("island0_5_bms.txt");
    EXPECT_EQ(CreateMenu::MakeDefaultName(), "island1") << "a custom map's id, not CustomWorld";

    WorldSceneLoader::SetCurrentWorld(WorldId::SpaceWorld);
    // Numbers 0 to 999 are all taken here, so the search ends without a free one and a fixed text
    // comes back instead of a numbered name.
    for (int n = 0; n < 1000; ++n) Touch("SpaceWorld" + std::to_string(n) + "_5_bms.txt");
    EXPECT_EQ(CreateMenu::MakeDefaultName(), "TryAnotherName");
    WorldSceneLoader::CurrentCustomMapId.clear();
}

TEST_F(CreateFlow, TheShownScreenOffersTheDefaultNameAndTheEmptyToggleOnlyOnTheBigWorld) {
    Touch("BigWorld0_5_bms.txt");
    PlayerPrefs::SetInt("EmptyBigWorld", 1);
    OpenCreate("BigWorldCard");
    EXPECT_EQ(NameField()->text(), "BigWorld1");
    ASSERT_TRUE(Shown("EmptyToggle"));
    EXPECT_TRUE(GameObject::Find("EmptyToggle")->GetComponent<Toggle>()->isOn()) << "as stored";
    ASSERT_TRUE(UiEvents::ClickNamed("EmptyToggle"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("EmptyBigWorld", -1), 0);

    PressEscape();
    EXPECT_FALSE(Shown("CreateCanvas"));
    EXPECT_TRUE(Shown("SelectWorldCanvas")) << "back to the world choice";
    Click("StudioLightCard");
    Engine::Step(0.02f);
    EXPECT_FALSE(Shown("EmptyToggle"));
    EXPECT_EQ(NameField()->text(), "StudioLight0");
}

TEST_F(CreateFlow, EmptyTakenAndUnusableNamesAreRefusedAndNothingOpens) {
    Touch("BigWorld0_5_bms.txt");
    Touch("my_car_5_bms.txt");
    OpenCreate("StudioLightCard");
    // A marker value: it is still there after the loop only if no refused name reached SaveName.
    SaveManager::Instance().SaveName = "before";
    const std::string invalid = Localization::Translate("CreateMenu.InvalidFileName").value();
    const std::string taken = Localization::Translate("CreateMenu.AlreadyExists").value();
    struct Case {
        std::string name;
        const std::string* message;
    };
    // Besides the empty and the taken names, the rows hold path separators, a parent folder, a
    // colon, a control character and an overlong name. The explicit length 5 counts the four
    // letters of "bell" and the control character after them.
    const Case cases[] = {
        {"", &invalid},
        {"BigWorld0", &taken},
        // The slot name of my_car_5_bms.txt is my_car, not my: saving "my_car" would overwrite it.
        {"my_car", &taken},
        {"../outside", &invalid},
        {"a/b", &invalid},
        {"back\\slash", &invalid},
        {"..", &invalid},
        {"C:evil", &invalid},
        {std::string("bell\x07", 5), &invalid},
        {std::string(300, 'n'), &invalid},
    };
    for (const Case& c : cases) {
        NameField()->SetText(c.name);
        Click("CreateButton");
        EXPECT_EQ(Refusal(), *c.message) << "name '" << c.name << "'";
        Click("CreateErrorOk");
        EXPECT_FALSE(Shown("CreateErrorPopup"));
    }
    // A load that a refused click had started would reach `loaded` in this frame, so the list is
    // checked after it.
    Engine::Step(0.02f);
    EXPECT_EQ(SaveManager::Instance().SaveName, "before");
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(Shown("LoadingPanel"));
    // "my" is free: only the whole slot name counts.
    NameField()->SetText("my");
    Click("CreateButton");
    EXPECT_EQ(Refusal(), "");
}

TEST_F(CreateFlow, ANewLevelOpensItsWorldEmptyOrTheBigWorldAsACopyOfTheExample) {
    OpenCreate("StudioLightCard");
    // Stale values of an earlier level. Creating an empty level has to reset both, or the new
    // level would carry a foreign map id and a pending restore.
    SaveManager::Instance().CurrentCustomMapId = "left over";
    SaveManager::Instance().LoadAfterScene = true;
    NameField()->SetText("house");
    Click("CreateButton");
    EXPECT_TRUE(Shown("LoadingPanel"));
    Engine::Step(0.02f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"LevelCore", "StudioLight"}));
    SaveManager& saves = SaveManager::Instance();
    EXPECT_EQ(saves.SaveName, "house");
    EXPECT_FALSE(saves.LoadAfterScene);
    EXPECT_EQ(saves.CurrentCustomMapId, "");

    // The big world without "empty": the example level, saved under the new name.
    loaded.clear();
    PlayerPrefs::SetInt("EmptyBigWorld", 0);
    OpenCreate("BigWorldCard");
    NameField()->SetText("farm");
    Click("CreateButton");
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_EQ(saves.SaveName, "farm");
    EXPECT_TRUE(saves.LoadAfterScene) << "the example level is restored";
    EXPECT_EQ(saves.LoadedSave.MapName, "BigWorld");
    EXPECT_EQ(loaded, (std::vector<std::string>{"LevelCore", "BigWorld"}));
}

}  // namespace
