/*
 * Tests the admin panel's password screen and the music of the shell. The expected device codes
 * come from a separate Python process, so the program's hashing is compared with an independent
 * one. Objects are built inactive and switched on once their fields are filled, because the
 * components use those fields when they wake. The music tests then read the mixer level and the
 * state of the source. The unlocked flag, the password and the mixer are shared by the whole
 * process, so the fixtures reset them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "app/shell/AdminSettingsPanel.h"
#include "app/shell/MusicController.h"
#include "app/shell/MusicEnabler.h"
#include "core/EventBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "saves/SaveManager.h"
#include "ShellFixture.h"

namespace {

// The first eight hex digits of MD5(id + password), as Python's hashlib makes them.
std::string CodeFromPython(const std::string& id, const std::string& password) {
    // Both values go through the shell in single quotes, so they must not contain one themselves.
    // The hex ids and plain letters used here meet that.
    const std::string command = std::string(BRICKMOR_PYTHON) +
                                " -c \"import hashlib,sys; print(hashlib.md5((sys.argv[1]+sys.argv[2]).encode()).hexdigest()[:8])\" '" +
                                id + "' '" + password + "'";
    // With pclose as the deleter the pipe is closed on each way out. A failed popen gives null,
    // for which unique_ptr calls no deleter.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[64] = {};
    // An empty result stands for failure. The ASSERT on the code's length turns that into a clear
    // stop instead of a misleading comparison.
    if (!pipe || !fgets(line, sizeof line, pipe.get())) return {};
    std::string code(line);
    while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
    return code;
}

class AdminPanel : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AdminSettingsPanel::Unlocked = false;
        AdminSettingsPanel::AdminPassword.clear();
    }
    void TearDown() override {
        AdminSettingsPanel::Unlocked = false;
        AdminSettingsPanel::AdminPassword.clear();
        ShellFixture::TearDown();
    }
    AdminSettingsPanel* Open() {
        GameObject* go = GameObject::Create("Admin");
        // Kept inactive while the fields are assigned. Switching it on below lets the panel write
        // the id and choose between the two sub-panels, which needs those objects.
        go->SetActive(false);
        auto* panel = go->AddComponent<AdminSettingsPanel>();
        panel->PasswordAskPanel = GameObject::Create("Ask");
        panel->ContentPanel = GameObject::Create("Content");
        panel->PasswordField = GameObject::Create("Field")->AddComponent<InputField>();
        panel->IdText = GameObject::Create("Id")->AddComponent<Text>();
        go->SetActive(true);
        return panel;
    }
    // The result is the static flag, not an answer from LogIn, so an earlier unlock would show as
    // success. A refused attempt also replaces the typed text in the field.
    static bool LogInWith(AdminSettingsPanel* panel, const std::string& typed) {
        panel->PasswordField->SetText(typed);
        panel->LogIn();
        return AdminSettingsPanel::Unlocked;
    }
};

TEST_F(AdminPanel, ADeviceCodeUnlocksOnlyItsOwnDeviceInLowerCase) {
    AdminSettingsPanel::AdminPassword = "abcdefghijk";
    AdminSettingsPanel* panel = Open();
    const std::string id = AdminSettingsPanel::GetAdminId();
    ASSERT_EQ(id.size(), 8u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(panel->IdText->text(), "your id:  " + id);
    EXPECT_TRUE(panel->PasswordAskPanel->activeSelf());
    EXPECT_FALSE(panel->ContentPanel->activeSelf());
    Destroy(panel->gameObject());
    EXPECT_EQ(Open()->IdText->text(), "your id:  " + id) << "the id is made once";

    const std::string code = CodeFromPython(id, "abcdefghijk");
    ASSERT_EQ(code.size(), 8u);
    std::string upper = code;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // Any id but this device's own will do, and the second choice covers an own id of all zeros.
    const std::string otherDevice = CodeFromPython(id == "00000000" ? "11111111" : "00000000", "abcdefghijk");
    struct Case {
        std::string typed;
        bool unlocks;
        const char* why;
    };
    // A code made of digits only, such as 12345678, is the same in upper case and must then
    // unlock, hence the comparison instead of a plain false. The valid code comes last because the
    // check after the loop needs the panel unlocked.
    const Case cases[] = {
        {otherDevice, false, "another device's code"},
        {upper, code == upper, "upper case"},
        {"", false, "nothing typed"},
        {code, true, "this device's code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, since an unlock lasts for the whole run and would open the next
        // panel without a password.
        AdminSettingsPanel::Unlocked = false;
        AdminSettingsPanel* p = Open();
        EXPECT_EQ(LogInWith(p, c.typed), c.unlocks);
        if (!c.unlocks) {
            EXPECT_EQ(p->PasswordField->text(), "Wrong password!");
        }
        EXPECT_EQ(p->ContentPanel->activeSelf(), c.unlocks);
    }
    EXPECT_TRUE(Open()->ContentPanel->activeSelf()) << "unlocked for the rest of the run";
}

TEST_F(AdminPanel, WithNoPasswordSetThePanelStaysLocked) {
    AdminSettingsPanel* panel = Open();
    const std::string id = AdminSettingsPanel::GetAdminId();
    // The second entry is the code that belongs to an empty password. Comparing hashes alone would
    // accept it, so an unset password has to be refused as such.
    for (const std::string& typed : {std::string(), CodeFromPython(id, ""), id})
        EXPECT_FALSE(LogInWith(panel, typed)) << typed;
    EXPECT_TRUE(panel->PasswordAskPanel->activeSelf());
}

class Music : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        EventBus::Instance();
        // The map's name is part of the preference key: the flag for this world is stored under
        // BigWorldmusic.
        SaveManager::Instance().MapName = "BigWorld";
        for (int i = 0; i < 3; ++i) clips.push_back(AudioClip::CreateSilent("track" + std::to_string(i), 44100, 1, 44100));
    }
    void TearDown() override {
        AudioMixer::main().Clear();
        ShellFixture::TearDown();
    }
    AudioSource* AddWorld() {
        GameObject* go = GameObject::Create("Music");
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        // With automatic playing off, a source that plays can only have been started by the
        // MusicEnabler.
        source->SetPlayOnAwake(false);
        source->SetClip(clips[0]);
        go->AddComponent<MusicEnabler>()->AudioSource = source;
        go->SetActive(true);
        Engine::Step(0.02f);
        return source;
    }
    std::vector<std::shared_ptr<const AudioClip>> clips;
};

TEST_F(Music, TheAudioSwitchSetsTheMusicLevelAndTheWorldsFlagStartsItsMusic) {
    struct Case {
        int audio;
        int flag;  // -1: never stored
        float db;
        bool plays;
    };
    // A flag that was never stored counts as off. With the audio switch at 0 the level drops to
    // -80 dB, but a world whose flag is 1 still plays: the switch mutes and does not stop.
    const Case cases[] = {{1, -1, 0, false}, {1, 1, 0, true}, {0, 1, -80, true}, {0, 0, -80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "audio " << c.audio << " flag " << c.flag);
        Engine::Reset();
        EventBus::Instance();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("audio", c.audio);
        if (c.flag >= 0) PlayerPrefs::SetInt("BigWorldmusic", c.flag);
        AudioSource* source = AddWorld();
        // Starts at a value no case expects, so a level that was not written cannot pass.
        float db = 1;
        ASSERT_TRUE(AudioMixer::main().GetFloat("MusicVolume", db));
        EXPECT_FLOAT_EQ(db, c.db);
        EXPECT_EQ(source->isPlaying(), c.plays);
    }
}

TEST_F(Music, TracksWrapBothWaysAndABadIndexKeepsTheTrack) {
    GameObject* go = GameObject::Create("Player");
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    auto* player = go->AddComponent<MusicController>();
    player->Music = clips;
    player->Source = source;
    player->PlayLastSong();
    EXPECT_EQ(player->CurrentIndex, 2) << "before anything played: the last track";
    player->PlayNextSong();
    EXPECT_EQ(player->CurrentIndex, 0) << "past the last: the first";
    player->PlayNextSong();
    logs.clear();
    // The three tracks have the indexes 0 to 2, so 3 is the first one out of range. The call
    // before moved from 0 to 1, and both the index and the clip must stay there.
    player->PlayByID(3);
    EXPECT_EQ(player->CurrentIndex, 1);
    EXPECT_EQ(source->clip(), clips[1]);
    EXPECT_EQ(Count(logs, "MusicController:PlayByID > Song index invalid 3"), 1);
    Engine::Step(0.02f);
    player->TogglePause();
    EXPECT_TRUE(source->isPaused());
    player->TogglePause();
    EXPECT_FALSE(source->isPaused());
    player->Stop();
    // Back at -1, the index for no chosen track.
    EXPECT_EQ(player->CurrentIndex, -1);

    auto* unset = GameObject::Create("Unset")->AddComponent<MusicController>();
    // Neither a source nor tracks are set here. The call has to end with the one log line instead
    // of using the missing source.
    unset->PlayNextSong();
    EXPECT_EQ(Count(logs, "MusicController:CheckSource > Audio Source is not set in the editor."), 1);
}

}  // namespace
