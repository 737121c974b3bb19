/*
 * Exercises sitting in, driving and leaving a machine, from key presses down to engine speeds and
 * a real physics joint. The fixture builds the player's side and a wired machine, then listens for
 * the seat and input events so that tests can count them. A test seats the player through the
 * build controller, injects keys or calls the panel's handlers, advances frames, and reads the
 * devices, the views and the counters. Wiring must be complete before the player sits, since the
 * tests expect the car and the panel to have picked up the linked devices as soon as that call
 * returns.
 */
#include "tests/blocks/DeviceScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DependencyInjector.h"
#include "app/services/GameConstants.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiblocksManager.h"
#include "core/build/BuildController.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/events/CarInputEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/SeatEventArgs.h"
#include "core/events/ValueSetEventArgs.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Application.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "player/SeatController.h"
#include "player/cameras/SmoothFollow.h"
#include "player/characters/CharacterIK.h"
#include "player/driving/ButtonCarUIButton.h"
#include "player/driving/CarController.h"
#include "player/driving/CarUI.h"
#include "player/driving/SwitcherCarUIButton.h"
#include "saves/SaveManager.h"
#include "tutorial/TutorialManager.h"

namespace {

// A machine of the real templates on a kinematic Root: a driver seat wired to two engines
// (MaxSpeed 10) and a steering bearing, and a switch and two push buttons on its panel; a passenger
// seat beside it. The player's side as the build scene has it: the character, its model under the
// local players' parent, the seat controller, the car controller, the panel and the car camera.
class Driving : public DeviceScene {
protected:
    // Builds the player's side first, then the machine and its links, and subscribes last. The
    // objects the tests expect to see switched on, namely the car camera, the panel and the car
    // controller, start inactive, so a later active state is the result of sitting down.
    void SetUp() override {
        DeviceScene::SetUp();
        DependencyInjector::InstallHooks();
        // Created ahead of the items because Register announces them by event, and an event
        // reaches only those already listening.
        GameObject::Create("MultiblocksManager")->AddComponent<MultiblocksManager>();

        players = GameObject::Create("Players")->AddComponent<OnlinePlayPlayersManager>();
        character = GameObject::Create("Character");
        // Well away from the machine, so that the move to the seat on leaving shows up in the
        // position.
        character->transform()->SetPosition({5, 0, 5});
        modelParent = GameObject::Create("ModelParent", character->transform())->transform();
        model = GameObject::Create("Model", modelParent);
        model->AddComponent<Animator>();
        ik = model->AddComponent<CharacterIK>();
        players->SetLocalPlayer(model);
        players->SetLocalParentObject(modelParent);
        characterUI = GameObject::Create("CharacterUI");

        GameObject* cameraObject = GameObject::Create("CarCamera");
        carCamera = cameraObject->AddComponent<Camera>();
        follow = cameraObject->AddComponent<SmoothFollow>();
        cameraObject->SetActive(false);

        GameObject* panelObject = GameObject::Create("CarPanel");
        // Switched off before CarUI is added, so the panel's references are filled in while it is
        // inactive.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<CarUI>();
        panel->ButtonsRoot = GameObject::Create("Buttons", panelObject->transform())->transform();
        panel->ZoomButtons = GameObject::Create("Zoom", panelObject->transform());
        driverOnly = GameObject::Create("CarUp", panelObject->transform());
        panel->DriverButtons.emplace_back(driverOnly);
        GameObject* pushTemplate = GameObject::Create("PushTemplate");
        pushTemplate->AddComponent<ButtonCarUIButton>()->CooldownSlider =
            GameObject::Create("Cooldown", pushTemplate->transform())->AddComponent<Slider>();
        // The template itself must not show up as a control; the panel's real buttons are looked
        // up under ButtonsRoot.
        pushTemplate->SetActive(false);
        panel->PushButtonTemplate = pushTemplate;

        GameObject* carObject = GameObject::Create("CarController");
        carObject->SetActive(false);
        car = carObject->AddComponent<CarController>();

        seats = GameObject::Create("Seats")->AddComponent<SeatController>();
        seats->Character = character;
        seats->CharacterUI = characterUI;
        seats->CarCamera = cameraObject;
        seats->CarPanel = panelObject;
        seats->CarControllerObject = carObject;
        panel->CamerasManager = seats;
        car->CamerasManager = seats;
        // Set by hand while the controller's object is still inactive.
        CarController::SetInstance(car);

        machine = MakeRoot({0, 3, 0}, false, true);
        seatItem = Register(Place(*machine, ItemType::DriverSeat, {0, 0, 0}));
        seat = DeviceOf<DriverSeat>(*seatItem);
        // The engines stand at x = 4 and x = 6. Both get the same top speed and a link from the
        // seat, so the pedal tests can expect equal values from them.
        for (int i = 0; i < 2; ++i) {
            GameObject* e = Register(Place(*machine, ItemType::Engine, {4 + 2 * i, 0, 0}));
            engines.push_back(DeviceOf<GasEngine>(*e));
            engines.back()->SetMaxSpeed(10);
            rules().Connect(*PointOf(*seatItem), *PointOf(*e));
        }
        GameObject* sw = Register(Place(*machine, ItemType::Switch, {8, 0, 0}));
        switcher = DeviceOf<Switcher>(*sw);
        // The order of the arguments is turned round compared with the engines: a control is named
        // before the seat it feeds, while the seat is named before the devices it drives.
        rules().Connect(*PointOf(*sw), *PointOf(*seatItem));
        for (int i = 0; i < 2; ++i) {
            GameObject* b = Register(Place(*machine, ItemType::PushButton, {10 + 2 * i, 0, 0}));
            buttons.push_back(DeviceOf<PushButton>(*b));
            rules().Connect(*PointOf(*b), *PointOf(*seatItem));
        }
        passengerItem = Register(Place(*machine, ItemType::PassengerSeat, {-4, 0, 0}));
        passenger = DeviceOf<PassengerSeat>(*passengerItem);
        // The passenger seat shares the switch but gets neither push button, which is why its
        // panel is expected to hold exactly one control.
        rules().Connect(*PointOf(*sw), *PointOf(*passengerItem));
        // Has to run before the next line, because it fills in bearingPoint.
        MakeSteering();
        rules().Connect(*PointOf(*seatItem), *bearingPoint);

        // Subscribing after the machine is built keeps events raised during construction out of
        // the counts.
        enterSub = EventBus::AddListener("EnterSeat", [this](const EventArgs&) { ++entered; });
        leaveSub = EventBus::AddListener("LeaveSeat", [this](const EventArgs&) { ++left; });
        inputSub = EventBus::AddListener("CarControllerUpdate", [this](const EventArgs& e) {
            // Stored by value, because the reference is good only during the call. The cast is
            // unchecked and relies on this event name carrying this argument type.
            inputs.push_back(static_cast<const CarInputEventArgs&>(e));
        });
        Steps(1);
    }
    void TearDown() override {
        // Injected keys are not part of the scene. A test that stops early at a failed assertion
        // may leave one down, and the next test would start with it pressed.
        for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::Q}) InputInjector::KeyUp(k);
        // The listeners capture this fixture, so they are dropped before the scene is torn down
        // and cannot react to events raised while objects are being destroyed.
        enterSub.Reset();
        leaveSub.Reset();
        inputSub.Reset();
        DeviceScene::TearDown();
    }

    // Hands the object back so that the call can wrap Place. The object must carry a MultiBlock.
    static GameObject* Register(GameObject* go) {
        MultiBlockRefEventArgs args;
        args.MultiBlock = go->GetComponent<MultiBlock>();
        EventBus::DispatchEvent("RegisterMultiblock", args);
        return go;
    }
    static Connection* PointOf(GameObject& go) { return go.GetComponent<MultiBlock>()->Connection.get(); }

    // A block on a second kinematic Root with a bearing on its Up face holding a 1 kg wheel Root by a
    // real joint that turns only about y.
    void MakeSteering() {
        GameObject* baseObject = GameObject::Create("SteeringBase");
        baseObject->transform()->SetPosition({0, 3, 6});
        auto* baseBody = baseObject->AddComponent<Rigidbody>();
        // The base stays where it is when the wheel pushes back, so the joint's angle reflects the
        // wheel's turn alone.
        baseBody->SetIsKinematic(true);
        Root* base = baseObject->AddComponent<Root>();
        GameObject* itemObject = GameObject::Create("Item", baseObject->transform());
        auto* item = itemObject->AddComponent<MultiBlock>();
        GameObject* cell = GameObject::Create("Cell", itemObject->transform());
        cell->transform()->SetLocalPosition({0.25f, 0.25f, 0.25f});
        steeringBlock = cell->AddComponent<Block>();
        steeringBlock->Root = base;
        steeringBlock->MultiBlock = item;
        item->Blocks.emplace_back(steeringBlock);
        // Fills both fixture fields at once: the bearing for the block, and its connection point
        // for the link that SetUp makes afterwards.
        std::tie(steeringBearing, bearingPoint) = MakeBearing();
        Bearing* bearing = steeringBearing;
        bearing->transform()->SetPosition(cell->transform()->position() + Vector3(0, 0.3f, 0));
        steeringBlock->SetBearing(bearing->gameObject());
        GameObject* wheel = GameObject::Create("Wheel");
        // The wheel's box is 0.5 high, so it reaches from 0.5 to 1.0 above the cell's centre and
        // clears the bearing at 0.3.
        wheel->transform()->SetPosition(cell->transform()->position() + Vector3(0, 0.75f, 0));
        wheel->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 0.2f});
        auto* wheelBody = wheel->AddComponent<Rigidbody>();
        wheelBody->SetMass(1);
        // Without gravity, the joint is what moves the wheel, so the angle measured by the
        // steering test comes from the steering.
        wheelBody->SetUseGravity(false);
        wheel->AddComponent<Root>();
        steeringJoint = wheel->AddComponent<ConfigurableJoint>();
        steeringJoint->SetConnectedBody(baseBody);
        // Locks the three linear axes and two of the three angular ones through pointers to the
        // setters. Rotation about y, freed just below, is the one motion left.
        for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                         &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularZMotion})
            (steeringJoint->*set)(ConfigurableJointMotion::Locked);
        steeringJoint->SetAngularYMotion(ConfigurableJointMotion::Free);
        // The anchor is given in the wheel's own space. The wheel is unrotated and sits 0.75 above
        // the cell, so this works out as (0, -0.75, 0), straight below it on the turning axis.
        steeringJoint->SetAnchor(wheel->transform()->InverseTransformPoint(cell->transform()->position()));
        steeringJoint->SetAngularXDrive(GameConstants::FreeBearingDrive);
        steeringJoint->SetAngularYZDrive(GameConstants::FreeBearingDrive);
        // The block now knows both the bearing and the joint on its Up side, the same side the
        // steering test asks for its factor.
        steeringBlock->SetJointBySide(BlockSide::Up, steeringJoint);
    }

    // Goes by the item's GUID as text through the build controller instead of calling the seat, so
    // the lookup is covered too.
    void Sit(GameObject* item) { BuildController::PutLocalPlayerToSeat(item->GetComponent<MultiBlock>()->GUID.ToString()); }

    // Keys held for `seconds` of frames, then released.
    static void Hold(std::initializer_list<KeyCode> keys, float seconds) {
        for (KeyCode k : keys) InputInjector::KeyDown(k);
        // Rounds because the float quotient may fall just short of a whole number: with a step of
        // 0.02, half a second must give 25 frames even if the division yields 24.9999. No frame
        // runs after the keys go up, so the release takes effect in the first frame of whatever
        // the test does next.
        Steps(static_cast<int>(std::lround(seconds / kStep)));
        for (KeyCode k : keys) InputInjector::KeyUp(k);
    }
    // Lets frames pass without touching the keys. It measures coasting because Hold has already
    // let its keys go.
    void Release(float seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }
    // The second step lets the release be seen as well, so pressing the same key later counts as a
    // new press.
    static void Press(KeyCode key) {
        InputInjector::KeyDown(key);
        Steps(1);
        InputInjector::KeyUp(key);
        Steps(1);
    }

    OnlinePlayPlayersManager* players = nullptr;
    GameObject* character = nullptr;
    Transform* modelParent = nullptr;
    GameObject* model = nullptr;
    CharacterIK* ik = nullptr;
    GameObject* characterUI = nullptr;
    Camera* carCamera = nullptr;
    SmoothFollow* follow = nullptr;
    CarUI* panel = nullptr;
    GameObject* driverOnly = nullptr;
    CarController* car = nullptr;
    SeatController* seats = nullptr;
    Root* machine = nullptr;
    GameObject* seatItem = nullptr;
    DriverSeat* seat = nullptr;
    GameObject* passengerItem = nullptr;
    PassengerSeat* passenger = nullptr;
    // Plain pointers: a test that destroys an engine must not touch its entry again.
    std::vector<GasEngine*> engines;
    Switcher* switcher = nullptr;
    std::vector<PushButton*> buttons;
    Block* steeringBlock = nullptr;
    Bearing* steeringBearing = nullptr;
    Connection* bearingPoint = nullptr;
    ConfigurableJoint* steeringJoint = nullptr;
    int entered = 0, left = 0;
    std::vector<CarInputEventArgs> inputs;
    Subscription enterSub, leaveSub, inputSub;
};

// No frame runs between sitting down and the checks, so the whole change of view has to happen
// inside the call.
TEST_F(Driving, TakingTheDriverSeatSeatsTheModelAndSwitchesToTheVehicleView) {
    Sit(seatItem);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(seat->IsBusy);
    EXPECT_EQ(model->transform()->parent(), seat->transform());
    EXPECT_EQ(model->transform()->localPosition(), Vector3(0, -0.1f, 0.1f));
    // Compared by the angle between the two, as a rotation rebuilt from Euler angles need not
    // match bit for bit.
    EXPECT_LT(Quaternion::Angle(model->transform()->localRotation(), Quaternion::Euler(-5, 0, 0)), 0.01f);
    EXPECT_TRUE(model->GetComponent<Animator>()->GetBool("Seat"));
    EXPECT_TRUE(ik->IsActive());
    EXPECT_EQ(ik->LeftHandTarget.get(), seat->LeftHandTarget.get());
    EXPECT_EQ(ik->RightFootTarget.get(), seat->RightFootTarget.get());

    EXPECT_EQ(seats->Mode, SeatController::ViewMode::Car);
    EXPECT_EQ(seat->CarController.get(), car);
    EXPECT_EQ(seat->CamerasManager.get(), seats);
    // The seat has three outgoing links, two to engines and one to the bearing; the bearing must
    // not be counted as an engine.
    EXPECT_EQ(car->Engines.size(), 2u);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(follow->gameObject()->activeSelf());
    EXPECT_EQ(follow->target.get(), seat->transform());
    EXPECT_FALSE(character->activeSelf());
    EXPECT_FALSE(characterUI->activeSelf());
    EXPECT_TRUE(driverOnly->activeSelf());

    Sit(seatItem);  // busy: nothing happens
    EXPECT_EQ(entered, 1);
}

TEST_F(Driving, ThePassengerSitsFurtherBackWithoutGripsOrDriving) {
    Sit(passengerItem);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(passenger->IsBusy);
    EXPECT_EQ(passenger->CamerasManager.get(), seats);
    // The seating offset differs from the driver's in z alone, 0.5 against 0.1.
    EXPECT_EQ(model->transform()->localPosition(), Vector3(0, -0.1f, 0.5f));
    EXPECT_FALSE(ik->IsActive());
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_FALSE(driverOnly->activeSelf()) << "driver-only controls hidden";
    ASSERT_EQ(panel->ButtonsRoot->childCount(), 1) << "its own wired switch";
    EXPECT_NE(panel->ButtonsRoot->GetChild(0)->GetComponent<SwitcherCarUIButton>(), nullptr);

    Press(KeyCode::Q);
    EXPECT_FALSE(passenger->IsBusy);
    EXPECT_EQ(passenger->CamerasManager.get(), nullptr) << "forgotten on \"LeavePassSeat\"";
    EXPECT_EQ(left, 1);
}

TEST_F(Driving, PedalsRampTheEnginesByTheFrameTime) {
    Sit(seatItem);
    // A pedal adds 8 a second: the first second gives 8, and the next would give 16 but stops at
    // the engine's limit of 10.
    Hold({KeyCode::W}, 1.0f);
    for (GasEngine* e : engines) EXPECT_NEAR(e->CurrentSpeed, 8.0f, 1e-3f);
    Hold({KeyCode::W}, 1.0f);
    for (GasEngine* e : engines) EXPECT_FLOAT_EQ(e->CurrentSpeed, 10.0f) << "capped at MaxSpeed";

    // Without a pedal the speed falls by 4 a second, from 10 to 6.
    Release(1.0f);
    EXPECT_NEAR(engines[0]->CurrentSpeed, 6.0f, 1e-3f);
    Hold({KeyCode::S}, 1.0f);  // 6 - 8 = -2
    EXPECT_NEAR(engines[0]->CurrentSpeed, -2.0f, 1e-3f);
    // Another second of reverse would bring -2 to -10, but reverse ends at half of MaxSpeed, which
    // is -5.
    Hold({KeyCode::S}, 1.0f);
    EXPECT_FLOAT_EQ(engines[0]->CurrentSpeed, -5.0f) << "reverse at most half speed";
    // Coasting works towards zero from either side: -5 becomes -1, and the next second would reach
    // 3 if it did not stop at 0.
    Release(1.0f);
    EXPECT_NEAR(engines[0]->CurrentSpeed, -1.0f, 1e-3f);
    Release(1.0f);
    EXPECT_FLOAT_EQ(engines[0]->CurrentSpeed, 0.0f) << "coasting stops at 0, never past it";

    Hold({KeyCode::W}, 1.0f);
    Release(1.0f);
    EXPECT_NEAR(engines[1]->CurrentSpeed, 4.0f, 1e-3f);
    Release(1.0f);
    EXPECT_NEAR(engines[1]->CurrentSpeed, 0.0f, 1e-4f);

    Hold({KeyCode::S}, 0.5f);
    EXPECT_NEAR(engines[1]->CurrentSpeed, -4.0f, 1e-3f);
    // Starting from -4, forward adds 8 * 0.5 = 4 and ends at 0. If the pedals cancelled out,
    // coasting would give -2, and if back won, the speed would reach the -5 limit, so the three
    // outcomes can be told apart.
    Hold({KeyCode::W, KeyCode::S}, 0.5f);
    EXPECT_NEAR(engines[1]->CurrentSpeed, 0.0f, 1e-3f) << "forward wins over back";
}

TEST_F(Driving, SteeringHoldsEveryBearingAtItsSideFactorTimes30AndInputsAreAnnouncedOnChange) {
    Sit(seatItem);
    InputInjector::KeyDown(KeyCode::A);
    InputInjector::KeyDown(KeyCode::D);
    // WheelRotation needs far less time than this; the long hold gives the physical wheel time to
    // reach its target and settle.
    Steps(static_cast<int>(2.5f / kStep));
    EXPECT_FLOAT_EQ(seat->WheelRotation, 30.0f) << "left wins over right";
    // The factor is asked from the block, so the expected direction follows the side the bearing
    // is on. With a factor of -1, for example, the target is -30 degrees about y.
    const float factor = static_cast<float>(steeringBlock->GetMultiplierBySide(BlockSide::Up));
    EXPECT_LT(Quaternion::Angle(steeringJoint->targetRotation(), Quaternion::AngleAxis(factor * 30, Vector3::up)), 0.01f);
    // Measured on the simulated joint, so the sign is dropped and a degree of error is allowed,
    // unlike the exact target above.
    EXPECT_NEAR(std::fabs(steeringJoint->currentAngles().y), 30.0f, 1.0f) << "the real joint turned";
    // D is still down, so a single frame must take the value from 30 to -30: the seat's rotation
    // jumps and does not pass through the middle.
    InputInjector::KeyUp(KeyCode::A);
    Steps(1);
    EXPECT_FLOAT_EQ(seat->WheelRotation, -30.0f);
    InputInjector::KeyUp(KeyCode::D);
    Steps(1);
    EXPECT_FLOAT_EQ(seat->WheelRotation, 0.0f);

    // One announcement per change: A+D down, A up, D up.
    ASSERT_EQ(inputs.size(), 3u);
    // Both keys went down before the first frame ran, which is why they appear in one
    // announcement. The many frames of steady holding added none.
    EXPECT_TRUE(inputs[0].Left && inputs[0].Right && !inputs[0].Up && !inputs[0].Down);
    EXPECT_TRUE(!inputs[1].Left && inputs[1].Right);
    EXPECT_TRUE(!inputs[2].Left && !inputs[2].Right);
    EXPECT_EQ(inputs[0].ActorNumber, 0);
}

TEST_F(Driving, ThePanelCountsSwitchesInTheButtonNumbersAndWorksTheDevices) {
    Sit(seatItem);
    Transform* root = panel->ButtonsRoot.get();
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_NE(root->GetChild(0)->GetComponent<SwitcherCarUIButton>(), nullptr);
    // Numbers follow the position in the panel, counted from 1, and the switch takes the first.
    // The first push button is therefore 2, and buttons[0] and buttons[1] match children 1 and 2.
    EXPECT_EQ(root->GetChild(1)->gameObject()->name(), "PushButton2");
    EXPECT_EQ(root->GetChild(2)->gameObject()->name(), "PushButton3");

    std::vector<bool> buttonValues, switchValues;
    // The listeners write to the vectors above by reference. Being declared later, the
    // subscriptions are destroyed first, so no event can reach a vector that is gone.
    Subscription b = EventBus::AddListener("ButtonValueSet", [&](const EventArgs& e) {
        buttonValues.push_back(static_cast<const ValueSetEventArgs&>(e).IsOn);
    });
    Subscription s = EventBus::AddListener("SwitchValueSet", [&](const EventArgs& e) {
        switchValues.push_back(static_cast<const ValueSetEventArgs&>(e).IsOn);
    });
    TouchControl* control = TouchControls::Find("PushButton3");
    ASSERT_NE(control, nullptr);
    control->SetHeld(true);
    Steps(2);
    EXPECT_TRUE(buttons[1]->IsOn());
    EXPECT_FALSE(buttons[0]->IsOn());
    control->SetHeld(false);
    Steps(2);
    EXPECT_FALSE(buttons[1]->IsOn());
    // Exactly one event for the press and one for the release; the frames in which the control was
    // merely held add nothing.
    EXPECT_EQ(buttonValues, (std::vector<bool>{true, false}));

    const bool was = switcher->IsOn();
    root->GetChild(0)->GetComponent<SwitcherCarUIButton>()->OnButtonClicked();
    EXPECT_NE(switcher->IsOn(), was);
    // Stated relative to the earlier value, so the check does not depend on how a new switch
    // starts out.
    EXPECT_EQ(switchValues, std::vector<bool>{!was});

    // Only a mortar's button shows the cool-down.
    GameObject* mortarItem = Place(*machine, ItemType::Mortar, {16, 0, 0});
    // Assigned straight to the first button, without a link, so that one button has a mortar and
    // the other has none.
    buttons[0]->Mortar = DeviceOf<Mortar>(*mortarItem);
    Steps(1);
    Slider* slider2 = root->GetChild(1)->GetComponent<ButtonCarUIButton>()->CooldownSlider.get();
    Slider* slider3 = root->GetChild(2)->GetComponent<ButtonCarUIButton>()->CooldownSlider.get();
    EXPECT_TRUE(slider2->gameObject()->activeSelf());
    EXPECT_FALSE(slider3->gameObject()->activeSelf());
}

TEST_F(Driving, ZoomAndTheFirstPersonPitchStayInTheirBounds) {
    Sit(seatItem);
    // More clicks than the range needs, so the value must stop at the bound instead of merely
    // arriving there.
    for (int i = 0; i < 40; ++i) panel->OnZoomOutClicked();
    EXPECT_FLOAT_EQ(follow->ZoomMultiplierSmooth, 3.0f);
    for (int i = 0; i < 40; ++i) panel->OnZoomInClicked();
    EXPECT_FLOAT_EQ(follow->ZoomMultiplierSmooth, 1.0f);

    panel->OnCameraClicked();
    ASSERT_EQ(panel->CurrentCameraMode, CarUI::CarCameraMode::FirstPerson);
    // The camera hangs on the seat's own mount, which is why the pitch below is read from that
    // mount and not from the camera.
    EXPECT_EQ(follow->transform()->parent(), seat->FirstPersonCamera.get());
    EXPECT_FALSE(follow->enabled());
    EXPECT_FALSE(panel->ZoomButtons->activeSelf());
    for (int i = 0; i < 100; ++i) panel->Look(0, -100, kStep);  // swipe down: look down
    EXPECT_NEAR(seat->FirstPersonCamera->localEulerAngles().x, 60.0f, 0.01f);
    // Twice as many steps as before, because the view now crosses the whole range from 60 down to
    // 60 up, not just half of it. Euler angles read from 0 to 360, so a pitch of -60 shows as 300.
    for (int i = 0; i < 200; ++i) panel->Look(0, 100, kStep);
    EXPECT_NEAR(seat->FirstPersonCamera->localEulerAngles().x, 300.0f, 0.01f) << "60 degrees up";
}

TEST_F(Driving, QLeavesInOneFrameEnginesStoppedTwoUnitsAboveTheSeatFollowViewRestored) {
    Sit(seatItem);
    // First person is chosen so that the return to the follow view on leaving is a real change.
    panel->OnCameraClicked();
    Hold({KeyCode::W}, 0.5f);
    ASSERT_GT(engines[0]->CurrentSpeed, 0.0f);
    std::vector<std::string> logs;
    // Keeps just the one message of interest; other log lines during the exit do not affect the
    // count.
    CallbackToken log = Application::AddLogCallback([&](std::string_view m, std::string_view, LogType) {
        if (m == "Exit car") logs.emplace_back(m);
    });
    // Press is not used here because it runs two frames, and the exit has to be complete after
    // one.
    InputInjector::KeyDown(KeyCode::Q);
    Steps(1);
    InputInjector::KeyUp(KeyCode::Q);
    EXPECT_EQ(logs.size(), 1u) << "the driver's exit runs once";
    // The engines were at about 4 after half a second of W. Coasting loses 4 a second and could
    // not reach zero in one frame, so this shows an outright stop.
    for (GasEngine* e : engines) EXPECT_EQ(e->CurrentSpeed, 0.0f);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(seat->IsBusy);
    EXPECT_EQ(seat->CarController.get(), nullptr);
    EXPECT_EQ(seats->Mode, SeatController::ViewMode::Character);
    EXPECT_TRUE(character->activeSelf());
    EXPECT_TRUE((character->transform()->position() - (seat->transform()->position() + Vector3(0, 2, 0))).magnitude() < 1e-4f);
    EXPECT_EQ(model->transform()->parent(), modelParent);
    EXPECT_EQ(model->transform()->localPosition(), Vector3::zero);
    EXPECT_FALSE(ik->IsActive());
    EXPECT_EQ(ik->LeftHandTarget.get(), nullptr);
    EXPECT_EQ(panel->CurrentCameraMode, CarUI::CarCameraMode::SmoothFollow) << "the next entry starts following";
    EXPECT_NE(follow->transform()->parent(), seat->FirstPersonCamera.get());
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(Driving, DestroyingTheDrivenSeatReturnsToWalkingSilently) {
    Sit(seatItem);
    Hold({KeyCode::W}, 0.5f);
    // Read before the seat is destroyed, as its pointer is of no use afterwards.
    const Vector3 above = seat->transform()->position() + Vector3(0, 2, 0);
    DestroyImmediate(seatItem);
    EXPECT_EQ(seats->Mode, SeatController::ViewMode::Character);
    EXPECT_TRUE((character->transform()->position() - above).magnitude() < 1e-4f);
    // The engines are items of their own and outlive the seat, so their pointers can still be
    // read.
    for (GasEngine* e : engines) EXPECT_EQ(e->CurrentSpeed, 0.0f);
    EXPECT_EQ(left, 0) << "no \"LeaveSeat\"";
    EXPECT_TRUE(machine->DriverSeats.empty());
    Steps(5);  // nothing runs on the gone seat
}

// The devices vanish while the car is using them, and both places that walk over them must cope:
// the driving frames and the exit, which stops the engines. From here on only engines[1] may be
// read.
TEST_F(Driving, DevicesDeletedWhileDrivingAreSkipped) {
    Sit(seatItem);
    Hold({KeyCode::W, KeyCode::A}, 0.2f);
    DestroyImmediate(engines[0]->gameObject());
    DestroyImmediate(steeringBearing->gameObject());
    Hold({KeyCode::W, KeyCode::D}, 0.5f);  // the frame loop and the steering step
    EXPECT_GT(engines[1]->CurrentSpeed, 1.5f);
    Press(KeyCode::Q);  // ExitCar
    EXPECT_EQ(engines[1]->CurrentSpeed, 0.0f);
}

TEST_F(Driving, ARestoredDriverSeatIsTakenAsBeforeWithoutEnterSeat) {
    // Seats the player directly, without the build controller, as happens when a seat's occupant
    // is restored. The pose and the car link must match a normal entry, while the event count
    // stays at zero and the view starts in first person.
    DependencyInjector::RestoreSeat(*seat, 1);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(seat->IsBusy);
    EXPECT_EQ(seat->CarController.get(), car);
    EXPECT_EQ(model->transform()->parent(), seat->transform());
    EXPECT_EQ(model->transform()->localPosition(), Vector3(0, -0.1f, 0.1f));
    EXPECT_TRUE(ik->IsActive());
    EXPECT_EQ(panel->CurrentCameraMode, CarUI::CarCameraMode::FirstPerson);
    Sit(seatItem);
    EXPECT_EQ(entered, 0) << "busy";
}

TEST_F(Driving, ADriverSeatMadeDuringTheTutorialRegistersWithIt) {
    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    tutorial->IsTutorial = true;
    // The fixture's own driver seat was made before the tutorial existed, so it must not be in the
    // list. That leaves one entry although the machine now has two driver seats.
    GameObject* second = Place(*machine, ItemType::DriverSeat, {20, 0, 0});
    Steps(1);
    ASSERT_EQ(tutorial->DriverSeats.size(), 1u) << "only the one made while the tutorial runs";
    EXPECT_EQ(tutorial->DriverSeats[0].get(), DeviceOf<DriverSeat>(*second));
}

}  // namespace
