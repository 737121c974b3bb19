/*
 * Drives a sensor block by moving a small box through its ray, then checks the setup popup that
 * edits its range and mode. The fixture steps the engine after each move and collects the sensor's
 * events in `sent`, so a test can compare both the present output and the order of its changes.
 * Tests that replace static hooks or the audio backend set them back to null at their end, because
 * those outlive the fixture.
 */
#include "../DeviceScene.h"

#include "blocks/sensor/Sensor.h"
#include "blocks/sensor/SensorSetupPopup.h"
#include "core/OnlineHooks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/MeshRenderer.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/SensorSettingsUpdateArgs.h"
#include "core/events/ValueSetEventArgs.h"

namespace {

// A sensor on a still Root looking along +Z; a small box is moved into and out of its ray.
class Sensors : public DeviceScene {
protected:
    // The ray origin is read once, which holds only as long as the Root stays still. The box is
    // parked far away before the listener is added, so nothing from this first step lands in
    // `sent`.
    void SetUp() override {
        DeviceScene::SetUp();
        root = MakeRoot({}, false, true);
        go = Place(*root, ItemType::Sensor);
        sensor = DeviceOf<Sensor>(*go);
        ASSERT_NE(sensor, nullptr);
        origin = sensor->Ray->position();
        target = GameObject::Create("Target");
        target->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        Away();
        sub = EventBus::AddListener("SensorValueSet", [this](const EventArgs& e) {
            if (auto* v = e.As<ValueSetEventArgs>()) sent.push_back(v->IsOn);
        });
    }
    // The target's near face `distance` along the ray.
    void At(float distance) {
        // The box is 0.2 wide, so its centre goes 0.1 beyond the wanted distance: At(1.4) puts the
        // centre at 1.5 and the near face at 1.4. The step lets the sensor notice the move.
        target->transform()->SetPosition(origin + sensor->Ray->up() * (distance + 0.1f));
        Steps(1);
    }
    // Fifty units on each axis is far beyond the ray lengths used here; the longest, 5 half units,
    // reaches 2.5.
    void Away() {
        target->transform()->SetPosition({50, 50, 50});
        Steps(1);
    }
    Root* root = nullptr;
    GameObject* go = nullptr;
    Sensor* sensor = nullptr;
    Vector3 origin;
    GameObject* target = nullptr;
    Subscription sub;
    std::vector<bool> sent;
};

TEST_F(Sensors, RayReachesRayLengthHalfUnits) {
    EXPECT_EQ(sensor->Ray->up(), sensor->transform()->forward()) << "it looks out of its front face";
    // The length counts half units, so 3 reaches 1.5. The two distances lie just outside and just
    // inside that.
    sensor->RayLength = 3;
    At(1.6f);
    EXPECT_FALSE(sensor->IsOn()) << "1.6 is past 3 x 0.5";
    At(1.4f);
    EXPECT_TRUE(sensor->IsOn());
    EXPECT_TRUE(sensor->SignalSender->IsOn());
    EXPECT_EQ(sent, std::vector<bool>{true});
}

TEST_F(Sensors, ButtonAndSwitchModes) {
    sensor->RayLength = 2;
    // Button: on exactly while something is in the ray, one event per change.
    At(0.5f);
    // The box rests in the ray for three more steps; a sensor that reported its state on each step
    // would add entries to `sent`.
    Steps(3);
    Away();
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
    EXPECT_FALSE(sensor->IsOn());

    // Switch: each new detection toggles; leaving changes nothing.
    sent.clear();
    // The output is off at this point, so the first entry turns it on and the second turns it off.
    // Both departures must leave `sent` alone, which is why it ends with two entries and not four.
    sensor->SwitchMode = true;
    At(0.5f);
    Steps(3);
    EXPECT_TRUE(sensor->IsOn());
    Away();
    EXPECT_TRUE(sensor->IsOn()) << "leaving keeps it on";
    At(0.5f);
    EXPECT_FALSE(sensor->IsOn()) << "the next entry switches it off";
    Away();
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
}

TEST_F(Sensors, APeersRootNeverSwitchesByItself) {
    // Online as actor 2; the Root's group 9 belongs to actor 5.
    int32_t owner = 5;
    OnlineHooks::LocalActorNumber = []() -> std::optional<int32_t> { return 2; };
    // The hook captures `owner` by reference, so assigning 2 to it later hands the group to the
    // local actor without installing the hook again.
    OnlineHooks::GetGroup = [&owner](int32_t id) -> std::optional<OnlineHooks::Group> {
        if (id != 9) return std::nullopt;
        return OnlineHooks::Group{owner, false};
    };
    auto* online = root->gameObject()->AddComponent<OnlinePlayRoot>();
    online->GroupId = 9;
    root->OnlinePlayRoot = online;
    // The box stays in the ray from here on; the owner is the one thing that changes between the
    // two halves of the test.
    At(0.3f);
    Steps(3);
    EXPECT_FALSE(sensor->IsOn());
    EXPECT_TRUE(sent.empty());
    owner = 2;
    Steps(1);
    EXPECT_TRUE(sensor->IsOn()) << "owned: it senses";
    // The group hook refers to a local variable of this test, so it must not stay installed after
    // the test returns.
    OnlineHooks::LocalActorNumber = nullptr;
    OnlineHooks::GetGroup = nullptr;
}

// The switching sounds mark a change of the output; setting the value it already has is silent.
TEST_F(Sensors, OnlyAChangeOfTheOutputSounds) {
    auto backend = std::make_unique<NullAudioBackend>();
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and the
    // test still has to count voices.
    NullAudioBackend* voices = backend.get();
    AudioSystem::SetBackend(std::move(backend));
    sensor->AudioSource = sensor->gameObject()->AddComponent<AudioSource>();
    sensor->OnSound = AudioClip::CreateSilent("on", 1000, 1, 1000);
    sensor->OffSound = AudioClip::CreateSilent("off", 1000, 1, 1000);
    sensor->SetIsOn(false);
    EXPECT_TRUE(voices->voices().empty()) << "already off";
    sensor->SetIsOn(true);
    ASSERT_EQ(voices->voices().size(), 1u);
    EXPECT_EQ(voices->voices().begin()->second.voice.clip, sensor->OnSound);
    sensor->SetIsOn(true);
    EXPECT_EQ(voices->voices().size(), 1u) << "no second sound";
    EXPECT_EQ(sensor->Lamp->sharedMaterial(), sensor->LampOn) << "the look is applied all the same";
    AudioSystem::SetBackend(nullptr);
}

TEST_F(Sensors, PopupOpensSilentlyFloorsTheSliderAndFlipsTheMode) {
    auto* popup = MakePopup<SensorSetupPopup>(1, 20, false);
    popup->DistanceValueText = MakeText(*popup->gameObject());
    popup->ModeValueText = MakeText(*popup->gameObject());
    std::vector<SensorSettingsUpdateArgs> updates;
    Subscription s = EventBus::AddListener("SensorSettingsUpdate", [&](const EventArgs& e) {
        if (auto* a = e.As<SensorSettingsUpdateArgs>()) updates.push_back(*a);
    });
    sensor->RayLength = 3;
    // Opening copies the sensor's values into the controls. It must not count as an edit, or each
    // opening would send a settings update.
    popup->ShowPopup(*sensor);
    EXPECT_EQ(popup->Slider->value(), 3.0f);
    EXPECT_EQ(popup->ModeValueText->text(), "BUTTON");
    EXPECT_TRUE(updates.empty());

    // The slider keeps its fraction and the label shows it, but the sensor stores a whole number:
    // 4.7 becomes 4, and the event carries that 4.
    popup->Slider->SetValue(4.7f);
    EXPECT_EQ(sensor->RayLength, 4);
    EXPECT_EQ(popup->DistanceValueText->text(), "4.7");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].RayLength, 4);
    EXPECT_FALSE(updates[0].SwitchMode);
    EXPECT_EQ(updates[0].MultiblockGuid, go->GetComponent<MultiBlock>()->GUID.ToString());

    popup->OnChangeModeClicked();
    EXPECT_TRUE(sensor->SwitchMode);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_TRUE(updates[1].SwitchMode);

    // The key raises the slider value, not the stored length: 4.7 + 1 = 5.7, which is floored to
    // 5.
    Tap(KeyCode::X);
    EXPECT_EQ(sensor->RayLength, 5) << "4.7 + 1";
    Tap(KeyCode::Q);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace
