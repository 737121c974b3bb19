/*
 * Drives buttons through three routes: pointer events at screen positions, direct or by-name
 * clicks, and mouse input injected into the engine. Listeners record or count what arrives, and
 * the tests compare those records with what a press, release, hide, copy or removal should
 * produce. Each test builds its own scene first, and the listeners write to locals of that test,
 * so no event may reach them after the test body has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Records what a button reports, in order.
struct Recorder {
    std::vector<std::string> log;
    // The listeners capture this recorder's address. Do not copy or move a Recorder after Attach,
    // and fire no event on the button once the recorder is gone.
    void Attach(Button* b) {
        b->onPointerDown.AddListener([this] { log.push_back("down"); });
        b->onPointerUp.AddListener([this] { log.push_back("up"); });
        b->onClick.AddListener([this] { log.push_back("click"); });
    }
};

using Log = std::vector<std::string>;

TEST(Button, PointerClicksOnlyWhenReleasedOverTheButton) {
    UiTestScene scene;
    auto* b = scene.Widget<Button>("Play", Rect(100, 100, 200, 50));
    Recorder r;
    r.Attach(b);

    // The button spans x 100 to 300 and y 100 to 150. Press and release are at different points
    // inside it, so a click needs the same button, not the same position.
    UiEvents::PointerDownAt({150, 120});
    EXPECT_TRUE(b->isPressed());
    UiEvents::PointerUpAt({160, 125});
    EXPECT_EQ(r.log, (Log{"down", "up", "click"}));
    EXPECT_FALSE(b->isPressed());

    r.log.clear();
    UiEvents::PointerDownAt({150, 120});
    // The release is far outside the button, yet "up" is still reported to it: the button that
    // took the press hears the end of it, and only the click is withheld.
    UiEvents::PointerUpAt({500, 500});
    EXPECT_EQ(r.log, (Log{"down", "up"})) << "released elsewhere: no click";

    r.log.clear();
    UiEvents::PointerDownAt({500, 500});
    UiEvents::PointerUpAt({150, 120});
    EXPECT_TRUE(r.log.empty()) << "a press that started elsewhere does not click";
}

TEST(Button, RefusesWhenNotInteractableOrHidden) {
    UiTestScene scene;
    GameObject* panel = scene.Object("Panel", Rect(0, 0, 400, 400));
    auto* b = scene.Widget<Button>("Ok", Rect(10, 10, 100, 40), panel);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    EXPECT_TRUE(UiEvents::ClickNamed("Ok"));
    b->SetInteractable(false);
    EXPECT_FALSE(UiEvents::ClickNamed("Ok"));
    // The same refusal through the pointer route; (20, 20) lies inside the button. Nothing is
    // checked here, but a click that slipped through would raise the final count above 1.
    UiEvents::PointerDownAt({20, 20});
    UiEvents::PointerUpAt({20, 20});
    // Interactable again before the panel is hidden, so that the inactive parent is the only
    // reason left for the refusals below.
    b->SetInteractable(true);
    panel->SetActive(false);
    EXPECT_FALSE(UiEvents::ClickNamed("Ok")) << "hidden with its parent";
    EXPECT_FALSE(UiEvents::Click(b));
    UiEvents::PointerDownAt({20, 20});
    UiEvents::PointerUpAt({20, 20});
    EXPECT_EQ(clicks, 1);
}

TEST(Button, LabelOnTopPassesTheClickToItsButton) {
    UiTestScene scene;
    auto* b = scene.Widget<Button>("Play", Rect(100, 100, 200, 50));
    b->gameObject()->AddComponent<Image>();
    auto* label = scene.Widget<Text>("Label", Rect(0, 0, 200, 50), b->gameObject());
    label->SetRaycastTarget(true);  // even a label that catches the pointer belongs to the button
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The label is a child of the button and takes raycasts itself, so the press has to be handed
    // from the object that was hit up to its parent for the count to reach 1.
    UiEvents::PointerDownAt({110, 110});
    UiEvents::PointerUpAt({110, 110});
    EXPECT_EQ(clicks, 1);
}

TEST(Button, ListenersEndWithTheirOwnerOrToken) {
    UiTestScene scene;
    auto* b = scene.Widget<Button>("Play", Rect(0, 0, 10, 10));
    GameObject* screen = GameObject::Create("Screen");
    int owned = 0, tokened = 0, plain = 0;
    // Three ways to subscribe, with three lifetimes: bound to an owner object, bound to a token,
    // and bound to neither. The first click reaches all three; the second comes after the owner
    // and the token are gone and reaches just the plain one, giving 1, 1 and 2.
    b->onClick.AddListener(screen, [&] { ++owned; });
    CallbackToken token = b->onClick.Subscribe([&] { ++tokened; });
    b->onClick.AddListener([&] { ++plain; });

    ASSERT_TRUE(UiEvents::Click(b));
    DestroyImmediate(screen);
    token.Reset();
    ASSERT_TRUE(UiEvents::Click(b));
    EXPECT_EQ(owned, 1) << "owner destroyed: not called again";
    EXPECT_EQ(tokened, 1);
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(b->onClick.listenerCount(), 1u) << "the dead owner's listener was dropped";
}

TEST(Button, ListenerMayRemoveListenersWhileTheEventRuns) {
    UiTestScene scene;
    auto* b = scene.Widget<Button>("Play", Rect(0, 0, 10, 10));
    // Declared ahead of the first listener, which captures it by reference, and filled by the
    // later Subscribe. Keep that order of registration: the first listener must run before the one
    // it removes.
    CallbackToken second;
    int firstCalls = 0, secondCalls = 0;
    b->onClick.AddListener([&] {
        ++firstCalls;
        second.Reset();  // removes the next listener before it runs
    });
    second = b->onClick.Subscribe([&] { ++secondCalls; });
    // One click is enough: a second count of 0 shows that the removal takes effect within the
    // running event and not from the next one on.
    ASSERT_TRUE(UiEvents::Click(b));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST(Button, CopiesStartWithoutTheOriginalsListeners) {
    UiTestScene scene;
    auto* b = scene.Widget<Button>("Row", Rect(0, 0, 10, 10));
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    GameObject* copy = Instantiate(b->gameObject(), scene.canvasObject->transform());
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->onClick.listenerCount(), 0u) << "a copied listener would act on the original";
    // Clicking the copy backs up the listener count with behaviour: the copy accepts the click,
    // and the original's counter stays at 0.
    ASSERT_TRUE(UiEvents::Click(copied));
    EXPECT_EQ(clicks, 0);
}

TEST(Button, EngineInputDrivesTheClickAndAnswersPointerOverUi) {
    UiTestScene scene;
    // The token is the link between engine input and the UI. It has to be kept in a variable,
    // because the link ends when the token is reset, as the last part of this test shows.
    CallbackToken ui = UiEvents::Install();
    auto* b = scene.Widget<Button>("Play", Rect(100, 100, 200, 50));
    b->gameObject()->AddComponent<Image>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    InputInjector::MoveMouse({150, 120});
    InputInjector::MouseButtonDown(0);
    // Injected input is picked up by the engine step, so each move, press or release needs a Step
    // before its effect can be checked.
    Engine::Step(0.02f);
    EXPECT_TRUE(Input::IsPointerOverUI());
    EXPECT_TRUE(b->isPressed());
    InputInjector::MouseButtonUp(0);
    Engine::Step(0.02f);
    EXPECT_EQ(clicks, 1);

    InputInjector::MoveMouse({600, 500});
    Engine::Step(0.02f);
    EXPECT_FALSE(Input::IsPointerOverUI());

    // The pointer then returns to (150, 120), where the answer was true before, so the missing
    // provider alone explains the false.
    ui.Reset();
    InputInjector::MoveMouse({150, 120});
    Engine::Step(0.02f);
    EXPECT_FALSE(Input::IsPointerOverUI()) << "the provider ends with the token";
}

}  // namespace
