/*
 * Follows the way from looking at a device to its open setup popup. The camera's ray makes
 * BuildController show one setup button, the click passes the device to a popup hook, and the
 * popup puts the device's value on its slider. The online test skips the buttons and calls the
 * controller's click methods directly, with hooks that say whether the device's group is still
 * loading.
 */
#include "BuildSceneFixture.h"

#include "blocks/BlockDevices.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/engines/HoverEngineSetupPopup.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/sensor/SensorSetupPopup.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSetupPopup.h"
#include "core/OnlineHooks.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/StringEventArgs.h"
#include "core/templates/ItemTemplates.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// Real device templates on the ground, the composition's setup controls and the blocks' popups,
// wired as the build scene wires them.
class DeviceSetup : public BuildSceneFixture {
protected:
    void SetUp() override {
        BuildSceneFixture::SetUp();
        // Both registrations must come before the first Place, which instantiates a device from
        // its template path.
        BlockDevices::RegisterAll();
        ItemTemplates::RegisterAll();
        sensor = Place<Sensor>(ItemType::Sensor, {0, 0, 0});
        hover = Place<HoverEngine>(ItemType::HoverEngine, {4, 0, 0});
        suspension = Place<Suspension>(ItemType::Suspension, {8, 0, 0});

        GameObject* holder = GameObject::Create("DependencyInjector");
        // The holder stays inactive while the fields are filled in, so the injector wakes at
        // SetActive(true) with the controller, the buttons and the popup hooks all in place.
        holder->SetActive(false);
        controller = GameObject::Create("BuildController")->AddComponent<BuildController>();
        controller->PointOfViewTransform = camera;
        injector = holder->AddComponent<DependencyInjector>();
        injector->BuildController = controller;
        injector->Camera = camera;
        // The buttons start hidden, so one that is active after a look was shown by the
        // controller.
        for (Ref<GameObject>* control : {&injector->SetupSensorButton, &injector->SetupHoverEngineButton,
                                         &injector->SetupSuspensionButton}) {
            GameObject* b = GameObject::Create("Control");
            b->AddComponent<Button>();
            b->SetActive(false);
            *control = b;
        }
        sensorPopup = MakePopup<SensorSetupPopup>(1, 20);
        sensorPopup->ModeValueText = GameObject::Create("Mode")->AddComponent<Text>();
        hoverPopup = MakePopup<HoverEngineSetupPopup>(0, 10);
        suspensionPopup = MakePopup<SuspensionSetupPopup>(0, 5000);
        // The hooks receive a plain Component. Casting to a reference throws on the wrong type, so
        // a device sent to another device's popup fails the test.
        injector->SensorSetupPopup = [this](Component& c) { sensorPopup->ShowPopup(dynamic_cast<Sensor&>(c)); };
        injector->HoverEngineSetupPopup = [this](Component& c) { hoverPopup->ShowPopup(dynamic_cast<HoverEngine&>(c)); };
        injector->SuspensionSetupPopup = [this](Component& c) {
            suspensionPopup->ShowPopup(dynamic_cast<Suspension&>(c));
        };
        holder->SetActive(true);
        Frames(1);  // the suspension builds its second part
    }
    void TearDown() override {
        // The online test's group hook refers to a local variable that is gone by now. Both hooks
        // are cleared first, so nothing in the teardown can call them.
        OnlineHooks::LocalActorNumber = nullptr;
        OnlineHooks::GetGroup = nullptr;
        BlockDevices::UnregisterAll();
        BuildSceneFixture::TearDown();
    }
    // Puts a registered template on the ground's Root under a fresh GUID and returns its Device,
    // searching inactive children as well. The result is null if the template has no such
    // component. Callers that only need the item to stand there ask for Component and ignore the
    // result.
    template <class Device>
    Device* Place(ItemType type, Point cell) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), groundRoot->transform());
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
        auto* item = go->GetComponent<MultiBlock>();
        item->GUID = Guid::NewGuid();
        item->SetRoot(groundRoot);
        EXPECT_TRUE(groundRoot->Put(*item, false));
        return go->GetComponentInChildren<Device>(true);
    }
    // The window stays inactive until a popup is shown. The bounds must include the values the
    // test expects on the slider: 6 within 1 to 20, 4 within 0 to 10, and 1200 within 0 to 5000.
    template <class Popup>
    static Popup* MakePopup(float lo, float hi) {
        GameObject* window = GameObject::Create("Popup");
        window->SetActive(false);
        auto* popup = window->AddComponent<Popup>();
        popup->DarkBack = GameObject::Create("DarkBack");
        auto* slider = GameObject::Create("Slider", window->transform())->AddComponent<Slider>();
        slider->SetMinValue(lo);
        slider->SetMaxValue(hi);
        popup->Slider = slider;
        return popup;
    }
    // Looks at the point, lets the controller choose its button, and clicks the control when shown.
    bool LookAndClick(const Vector3& point, const Ref<GameObject>& control, const Vector3& direction = {0, -1, 0.2f}) {
        Aim(point, direction);
        // Only the controller's own FixedUpdate runs here, not a full engine step, so physics has
        // to be told the current transforms before the ray is cast.
        Physics::SyncTransforms();
        controller->FixedUpdate();
        // A missing control and a hidden one both return false, which the callers' ASSERT_TRUE
        // reports.
        if (!control || !control->activeSelf()) return false;
        control->GetComponent<Button>()->onClick.Invoke();
        return true;
    }

    Sensor* sensor = nullptr;
    HoverEngine* hover = nullptr;
    Suspension* suspension = nullptr;
    SensorSetupPopup* sensorPopup = nullptr;
    HoverEngineSetupPopup* hoverPopup = nullptr;
    SuspensionSetupPopup* suspensionPopup = nullptr;
};

TEST_F(DeviceSetup, EachPopupOpensFromItsButtonWithTheDevicesValue) {
    sensor->RayLength = 6;
    hover->SetHoverLevel(2);
    suspension->SetStiffness(1200);

    // A cell is half a unit wide and the aim goes to its middle. Cell 0 gives x = 0.25, cell 4
    // gives 4 * 0.5 + 0.25 = 2.25, and cell 8 gives 4.25.
    ASSERT_TRUE(LookAndClick({0.25f, 0.3f, 0.25f}, controller->SensorSetupButton));
    EXPECT_FALSE(controller->HoverEngineSetupButton->activeSelf()) << "one button at a time";
    EXPECT_TRUE(sensorPopup->gameObject()->activeSelf());
    EXPECT_EQ(sensorPopup->Sensor.get(), sensor);
    EXPECT_EQ(sensorPopup->Slider->value(), 6.0f);

    ASSERT_TRUE(LookAndClick({2.25f, 0.2f, 0.25f}, controller->HoverEngineSetupButton));
    EXPECT_FALSE(controller->SensorSetupButton->activeSelf());
    EXPECT_EQ(hoverPopup->HoverEngine.get(), hover);
    // The slider does not show the hover level itself: level 2 appears as 4.
    EXPECT_EQ(hoverPopup->Slider->value(), 4.0f);

    // From above the ray meets the second base first: its first base opens.
    ASSERT_TRUE(LookAndClick({4.25f, 1.0f, 0.25f}, controller->SuspensionSetupButton));
    EXPECT_EQ(suspensionPopup->Suspension.get(), suspension);
    EXPECT_EQ(suspensionPopup->Slider->value(), 1200.0f);
    // Closed so that the check after the next click can only pass if that click opened the popup
    // again.
    suspensionPopup->Close();
    // From the side, the first base itself.
    ASSERT_TRUE(LookAndClick({4.5f, 0.06f, 0.25f}, controller->SuspensionSetupButton, {-1, 0, 0}));
    EXPECT_TRUE(suspensionPopup->gameObject()->activeSelf());
    EXPECT_EQ(suspensionPopup->Suspension.get(), suspension);

    // The ground ends at z = 10, so a ray at z = 30 meets nothing, and the last button shown must
    // be hidden again.
    Aim({0, 0, 30});
    controller->FixedUpdate();
    EXPECT_FALSE(controller->SuspensionSetupButton->activeSelf());
}

// Online, a device whose group still loads names itself in its refusal; once loaded it opens.
TEST_F(DeviceSetup, OnlineADeviceStillLoadingRefusesWithItsOwnMessage) {
    // The group hook holds this by reference, so changing it changes the answer at the next click
    // without a new hook.
    bool loading = true;
    OnlineHooks::LocalActorNumber = []() -> std::optional<int32_t> { return 1; };
    OnlineHooks::GetGroup = [&loading](int32_t) -> std::optional<OnlineHooks::Group> {
        return OnlineHooks::Group{1, loading};
    };
    // The ground's Root carries the devices, so giving it an OnlinePlayRoot puts them all under
    // the online check.
    auto* online = groundRoot->gameObject()->AddComponent<OnlinePlayRoot>();
    groundRoot->OnlinePlayRoot = online;
    Place<Component>(ItemType::Shield, {0, 0, 8});
    Place<Component>(ItemType::Sign, {4, 0, 8});
    Place<Component>(ItemType::SpeechBlock, {8, 0, 8});
    Frames(1);
    std::vector<std::string> errors;
    Subscription sub = EventBus::AddListener("NewErrorMessage", [&](const EventArgs& e) {
        if (auto* s = e.As<StringEventArgs>()) errors.push_back(s->Text);
    });
    int opened = 0;
    const auto count = [&opened](Component&) { ++opened; };
    // Replaces the sensor hook from SetUp as well. It only matters whether a popup would open, so
    // one counter serves all four devices.
    controller->SensorSetupPopup = controller->ShieldSetupPopup = controller->SignSetupPopup =
        controller->SpeechSetupPopup = count;
    struct Case {
        const char* device;
        Vector3 point;
        void (*click)(BuildController&);
        const char* message;
    };
    // The points follow the cells placed above, with z = 8 * 0.5 + 0.25 = 4.25 for the second row.
    // The sign and the speech block share one message; the other two have their own.
    const Case cases[] = {
        {"sensor", {0.25f, 0.3f, 0.25f}, [](BuildController& b) { b.SetupSensorClicked(); },
         "Can't setup until loaded"},
        {"shield", {0.25f, 0.2f, 4.25f}, [](BuildController& b) { b.SetupShieldClicked(); },
         "Can't setup while loading"},
        {"sign", {2.25f, 0.2f, 4.25f}, [](BuildController& b) { b.SetupSignClicked(); },
         "Can't setup until object is loaded"},
        {"speech block", {4.25f, 0.2f, 4.25f}, [](BuildController& b) { b.SetupSpeechClicked(); },
         "Can't setup until object is loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        errors.clear();
        opened = 0;
        loading = true;
        Aim(c.point, {0, -1, 0});
        Physics::SyncTransforms();
        c.click(*controller);
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(errors, std::vector<std::string>{c.message});
        loading = false;
        // The same click without aiming again: only the loading state has changed, so that alone
        // decides between refusing and opening.
        c.click(*controller);
        EXPECT_EQ(opened, 1) << "the loaded group opens the popup";
        // Still the one message from the refused click, so opening the popup reports no error.
        EXPECT_EQ(errors.size(), 1u);
    }
}

}  // namespace
