/*
 * Looks up registered MultiBlocks by the text of their GUID. The fixture puts a MultiblocksManager
 * into a freshly reset engine and collects logged warnings, and items reach the manager through a
 * "RegisterMultiblock" event. Several spellings of one GUID must find the same item, while bad
 * text gives null and one warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        logToken_ = Application::AddLogCallback([this](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(m);
        });
        GameObject::Create("Registry")->AddComponent<MultiblocksManager>();
    }
    void TearDown() override {
        // Goes first, so that messages logged during the reset no longer reach the callback, which
        // writes to this fixture.
        logToken_.Reset();
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }
    MultiBlock* MakeRegistered() {
        auto* item = GameObject::Create("Item")->AddComponent<MultiBlock>();
        MultiBlockRefEventArgs args;
        args.MultiBlock = item;
        EventBus::DispatchEvent("RegisterMultiblock", args);
        return item;
    }
    std::vector<std::string> warnings;

private:
    CallbackToken logToken_;
};

TEST_F(Registry, FindsByGuidTextInAnyFormAndCase) {
    MultiBlock* item = MakeRegistered();
    MultiblocksManager* registry = MultiblocksManager::Instance();
    const std::string d = item->GUID.ToString();  // lower-case hyphenated
    std::string upper = d;
    // The unsigned char parameter matters: toupper is undefined for a negative char.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string bare = d;
    std::erase(bare, '-');
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {d, "the form we write"},
        {upper, "upper case from another writer"},
        {"{" + d + "}", "braced"},
        {bare, "32 digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(registry->GetMultiBlock(c.text), item);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Registry, BadTextIsAMissWithAWarningAndDestroyedItemsLeave) {
    MultiBlock* item = MakeRegistered();
    MultiblocksManager* registry = MultiblocksManager::Instance();
    // The third text has 31 digits, one too few, and the last opens a brace without closing it.
    for (const char* bad : {"", "not-a-guid", "0123456789abcdef0123456789abcde", "{00000000-0000-0000-0000-000000000000"}) {
        SCOPED_TRACE(bad);
        warnings.clear();
        EXPECT_EQ(registry->GetMultiBlock(std::string_view(bad)), nullptr);
        EXPECT_EQ(warnings.size(), 1u);
    }
    // Copied while the item exists; after DestroyImmediate its pointer must not be read.
    const std::string text = item->GUID.ToString();
    EXPECT_EQ(registry->Count(), 1u);
    DestroyImmediate(item->gameObject());
    EXPECT_EQ(registry->GetMultiBlock(text), nullptr);
    // The manager's count drops without a direct call from the test.
    EXPECT_EQ(registry->Count(), 0u) << "\"UnregisterMultiblock\" from the item's destruction";
}

}  // namespace
