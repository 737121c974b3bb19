/*
 * Lays the online game HUD over the build scene and checks, rectangle against rectangle, that no
 * HUD button overlaps a button underneath. The check runs twice in one test: first with the
 * on-foot canvas below, then with the seat's panel after the local player has been put into a
 * driver seat. An engine step follows each change before any rectangle is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/MultiBlock.h"
#include "core/build/BuildController.h"
#include "core/components/DriverSeat.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "online/replication/ui/OnlineCanvasBuilder.h"
#include "tests/app/BuildSceneFixture.h"

namespace {

using Shown = std::vector<std::pair<std::string, Rect>>;

// The buttons a player sees under one root.
Shown ShownButtons(const char* root) {
    // An unknown root and a root with all its buttons hidden both give an empty list, so a caller
    // has to rule out empty lists itself.
    Shown shown;
    GameObject* go = GameObject::Find(root);
    if (!go) return shown;
    // A button under an inactive parent is left out as well, since the whole chain above it
    // counts.
    for (Button* b : go->GetComponentsInChildren<Button>())
        if (b->gameObject()->activeInHierarchy())
            if (auto* r = b->GetComponent<RectTransform>()) shown.emplace_back(b->gameObject()->name(), r->screenRect());
    return shown;
}

// In an online game the HUD's toggles (Debug, Players, Chat) are drawn over the build screen: over the
// seat's panel while seated and over the on-foot canvas while walking. None may cover a button there.
using SeatPanelAndOnlineHud = BuildSceneFixture;

TEST_F(SeatPanelAndOnlineHud, NoHudButtonCoversAButtonOfTheScreenBelow) {
    OnlineCanvasBuilder::BuildGameHud();
    Engine::Step(0.02f);

    const auto noOverlap = [](const char* below) {
        const Shown hud = ShownButtons("OnlineGameHud"), under = ShownButtons(below);
        // With an empty list the loops below would run zero times and the check would pass without
        // comparing anything.
        ASSERT_FALSE(hud.empty());
        ASSERT_FALSE(under.empty()) << below;
        for (const auto& [hudName, hudRect] : hud)
            for (const auto& [name, rect] : under)
                EXPECT_FALSE(hudRect.Overlaps(rect)) << below << ": " << hudName << " covers " << name << " (" << hudRect.x << "," << hudRect.y << " " << hudRect.width << "x" << hudRect.height << " over " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << ")";
    };
    noOverlap("BuildCanvas");

    DriverSeat* seat = GameObject::FindObjectOfType<DriverSeat>();
    ASSERT_NE(seat, nullptr);
    auto* item = seat->GetComponentInParent<MultiBlock>();
    ASSERT_NE(item, nullptr);
    BuildController::PutLocalPlayerToSeat(item->GUID.ToString());
    Engine::Step(0.02f);
    // Shows that the player really sits before the second comparison.
    ASSERT_TRUE(GameObject::Find("CarPanel") && GameObject::Find("CarPanel")->activeInHierarchy());
    ASSERT_TRUE(GameObject::Find("CameraButton") && GameObject::Find("CameraButton")->activeInHierarchy())
        << "the seat's View (C) button shows";
    noOverlap("CarPanel");
}

}  // namespace
