/*
 * Exercises the debug panel on blocks placed in front of a viewpoint. The panel picks what is in
 * view, and its commands answer through the same event that carries chat messages, which the
 * fixture records as "nickname/message". Most commands are called directly, which works while the
 * panel is closed; one runs through its button. Blocks are given a few steps after placing before
 * anything is picked.
 */
#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldEffect.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/ui/OnlinePlayDebugCommandsPanel.h"
#include "online/session/ui/OnlinePlayUsersCommandsItem.h"
#include "tests/blocks/DeviceScene.h"

namespace {

// Items on real bodies, an eye at the origin looking along +Z, and the panel's chat lines.
class DebugCommands : public DeviceScene {
protected:
    void SetUp() override {
        DeviceScene::SetUp();
        GameObject* eye = GameObject::Create("Eye");
        GameObject* panelObject = GameObject::Create("DebugPanel");
        // Kept inactive while it is assembled, so its references are set before it first opens.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<OnlinePlayDebugCommandsPanel>();
        panel->PointOfView = Ref<Transform>(eye->transform());
        GameObject* content = GameObject::Create("DebugContent", panelObject->transform());
        panel->Content = Ref<Transform>(content->transform());
        GameObject* command = GameObject::Create("CommandTemplate", panelObject->transform());
        // The template sits beside the content, not in it, and is inactive, so Buttons never lists
        // it.
        command->SetActive(false);
        command->AddComponent<OnlinePlayUsersCommandsItem>()->Text =
            Ref<Text>(GameObject::Create("Label", command->transform())->AddComponent<Text>());
        panel->CommandTemplate = Ref<GameObject>(command);
        sub = EventBus::AddListener("OnlinePlayMessageReceived", [this](const EventArgs& e) {
            const auto* m = e.As<ChatMessageArgs>();
            lines.push_back(m->Nickname + "/" + m->Message);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is released before the scene is torn down.
        sub.Reset();
        DeviceScene::TearDown();
    }
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        Transform* content = panel->Content.get();
        for (int i = 0; i < content->childCount(); ++i)
            if (content->GetChild(i)->gameObject()->activeSelf())
                out.push_back(content->GetChild(i)->gameObject()->GetComponent<OnlinePlayUsersCommandsItem>()->Text->text());
        return out;
    }

    OnlinePlayDebugCommandsPanel* panel = nullptr;
    Subscription sub;
    std::vector<std::string> lines;
};

TEST_F(DebugCommands, OffersThreeCommandsAndResetIsBusyReportsWhatItDid) {
    Root* root = MakeRoot({0, 0, 3});
    Place(*root, ItemType::WoodBlock);
    Steps(2);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Get Info About the block", "Reset is busy", "Reset Loading Effect"}));

    panel->ResetIsBusy();
    EXPECT_EQ(lines, std::vector<std::string>{"error/mb.Root is not busy"});
    EXPECT_FALSE(root->IsBusy());

    lines.clear();
    // Both flags are set, so a reset that cleared just one of them would fail below.
    root->IsSeparating = true;
    root->SetIsDeletingMultiblock(true);
    panel->ResetIsBusy();
    EXPECT_EQ(lines, std::vector<std::string>{"debug/done"});
    EXPECT_FALSE(root->IsSeparating);
    EXPECT_FALSE(root->IsDeletingMultiblock());

    lines.clear();
    panel->GetInfo();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("debug/mb guid: ", 0), 0u);
    EXPECT_NE(lines[0].find("\nroot is busy: False\n"), std::string::npos);

    // A click runs the command and closes the panel; its buttons go with it.
    lines.clear();
    // Child 1 is "Reset is busy", following the order checked above. The root was already reset,
    // so the "not busy" error proves that the click ran this command.
    auto* item = panel->Content->GetChild(1)->gameObject()->GetComponent<OnlinePlayUsersCommandsItem>();
    item->OnButtonClick();
    EXPECT_EQ(lines, std::vector<std::string>{"error/mb.Root is not busy"});
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(DebugCommands, NothingInViewReportsMissingBlocks) {
    panel->GetInfo();
    EXPECT_TRUE(lines.empty()) << "no report on nothing";
    panel->ResetIsBusy();
    panel->ResetLoadingEffect();
    // Each of the two resets reports the missing block once, while the info command stays silent.
    EXPECT_EQ(lines, (std::vector<std::string>{"error/mb or mb.root is null", "error/mb or mb.root is null"}));
}

TEST_F(DebugCommands, APickThroughAShieldPlaysItsHitOnly) {
    Root* root = MakeRoot({0, 0, 5});
    GameObject* item = Place(*root, ItemType::Shield);
    ASSERT_NE(item, nullptr);
    Shield* shield = item->GetComponentInChildren<Shield>(true);
    ASSERT_NE(shield, nullptr);
    shield->SetIsOn(true);
    Steps(3);
    ASSERT_TRUE(shield->ShieldEffect->gameObject()->activeInHierarchy());
    // The shield takes the hit and yields no block, even though its root lies straight ahead.
    EXPECT_EQ(panel->PickBlock(), nullptr);
    // The ray starts at z 0 and the root is at z 5, so a hit between 1 and 5 lies on the side
    // facing the eye.
    EXPECT_LT(shield->ShieldEffect->lastHitPoint().z, 5.0f) << "hit on the bubble's near side";
    EXPECT_GT(shield->ShieldEffect->lastHitPoint().z, 1.0f);
    panel->GetInfo();
    EXPECT_TRUE(lines.empty());
}

}  // namespace
