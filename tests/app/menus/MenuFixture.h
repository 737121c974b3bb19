/*
 * Brings the statics and singletons that menu tests share to a known state, and offers helpers to
 * open the menu, click, press Escape, read texts and write save files. A test puts its files and
 * settings in place, calls Visit, and steps the engine after clicks whose effect comes in a later
 * frame. Scene loads, adverts and error messages end up in three lists, which the test compares at
 * the end. TearDown removes the hooks again before the base fixture is torn down.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/menus/MainMenu.h"
#include "app/menus/MenuScene.h"
#include "app/menus/SplashPanel.h"
#include "app/services/AdsManager.h"
#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"
#include "saves/SaveSlotFiles.h"
#include "saves/worlds/WorldSceneLoader.h"
#include "tests/app/shell/ShellFixture.h"

// The menu scene of a run on a fresh data folder, with the worlds as scenes that only note their
// loading, and every interstitial request recorded.
class MenuFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MainMenu::ResetRun();
        SplashPanel::StartedOnce = false;
        AdsManager::Reset();
        // Puts the last advert far in the past, so that the time passed since then is no reason to
        // hold back a request.
        AdsManager::LastInterstitialTime = -1000.0f;
        AdsManager::InterstitialPresenter = [this](std::string_view placement) { adverts.emplace_back(placement); };
        SaveManager& saves = SaveManager::Instance();
        saves.LoadAfterScene = false;
        saves.SaveName.clear();
        saves.CurrentCustomMapId.clear();
        saves.CurrentCustomMapName.clear();
        // A key without a translation comes back as the key itself, so a message is not blank for
        // want of a text.
        saves.Localize = [](std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); };
        MenuScene::Register();
        for (std::string_view scene : WorldSceneLoader::SceneNames())
            if (!scene.empty()) SceneManager::RegisterScene(std::string(scene), [this, scene] { loaded.emplace_back(scene); });
        // The core scene is registered apart from the worlds and noted as "LevelCore", which tests
        // expect as the first entry of `loaded`.
        SceneManager::RegisterScene(std::string(WorldSceneLoader::kCoreScene), [this] { loaded.emplace_back("LevelCore"); });
        errorSub = EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (const auto* s = e.As<StringEventArgs>()) errors.push_back(s->Text);
        });
    }
    void TearDown() override {
        // The listener and the advert presenter write into this fixture's lists, so both are
        // dropped while the fixture still exists.
        errorSub.Reset();
        AdsManager::InterstitialPresenter = nullptr;
        AdsManager::Reset();
        MainMenu::ResetRun();
        SplashPanel::StartedOnce = false;
        SaveManager::Instance().LoadAfterScene = false;
        SaveManager::Instance().Localize = nullptr;
        ShellFixture::TearDown();
    }

    // Opens the menu scene as a visit does, and runs its first frames.
    void Visit() {
        ASSERT_TRUE(SceneManager::LoadScene(MenuScene::kName));
        Engine::Step(0.02f);
        Engine::Step(0.02f);
    }
    // A missing object counts as not shown, so a false result does not prove that the object
    // exists.
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // ASSERT needs a void function, and its failure leaves only this helper: the calling test goes
    // on with its next line.
    static void Click(const char* name) { ASSERT_TRUE(UiEvents::ClickNamed(name)) << name; }
    // The key is held for one frame and released for another, so two calls in a row count as two
    // separate presses.
    static void PressEscape() {
        InputInjector::KeyDown(KeyCode::Escape);
        Engine::Step(0.02f);
        InputInjector::KeyUp(KeyCode::Escape);
        Engine::Step(0.02f);
    }
    static std::string TextOf(const char* name) {
        GameObject* go = GameObject::Find(name);
        const Text* text = go ? go->GetComponent<Text>() : nullptr;
        return text ? text->text() : std::string("<none>");
    }
    // An empty file of that name in the data folder (the listing reads names and times only).
    void Touch(const std::string& file) { std::ofstream(dir / file) << "x"; }
    // A real slot file of a level on `map`.
    void WriteSlot(const std::string& file, std::string_view map) {
        // The suffix of the file name picks the form: the compressed one goes through
        // WriteCompressed, any other becomes plain JSON text. The version inside is 5 whatever
        // number the name carries, so "plain_4_sss.txt" still holds a 5.
        LevelSave save;
        save.Version = 5;
        save.MapName = std::string(map);
        save.GroundRoot = RootSave{};
        const std::string text = SaveJson::Write(save);
        const std::string path = (dir / file).string();
        if (file.ends_with(SaveSlotFiles::kCompressedSuffix)) {
            std::string error;
            ASSERT_TRUE(SaveSlotFiles::WriteCompressed(path, text, &error)) << error;
        } else {
            std::ofstream(path) << text;
        }
    }

    // Entries stand in order of arrival. SetUp does not clear the lists, so a test that runs it
    // again, or checks a second part, has to clear what it compares.
    std::vector<std::string> loaded, adverts, errors;
    Subscription errorSub;
};
