/*
 * Writes mods into the mods folder, loads them into the inventory, places their blocks and steps
 * the engine by a frame. One test plays the example lamp from the source tree through its button,
 * texture and signal; the other loads a block with few fields. The fixture gathers log messages
 * other than plain ones from before loading onwards, and both tests end by requiring that there
 * are none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/MultiBlock.h"
#include "core/connections/Connection.h"
#include "core/connections/SignalSender.h"
#include "engine/platform/Application.h"
#include "ModScene.h"
#include "mods/LuaScriptHolder.h"

namespace {

// The example mod a player copies into the data folder's "mods", loaded and played as the game does.
class ExampleModTest : public ModScene {
protected:
    void SetUp() override {
        ModScene::SetUp();
        // Registered after the base set-up, so messages from building the scene don't count. The
        // callback holds this fixture's address and must be gone before the fixture is.
        errors_ = Application::AddLogCallback([this](const std::string& message, const std::string&, LogType type) {
            if (type != LogType::Log) errors_seen.push_back(message);
        });
    }
    void TearDown() override {
        // Letting go of the token first keeps messages logged while the scene is torn down out of
        // the list.
        errors_ = {};
        ModScene::TearDown();
    }
    std::vector<std::string> errors_seen;

private:
    CallbackToken errors_;
};

TEST_F(ExampleModTest, TheLampLoadsAndItsButtonSwitchesIt) {
    std::filesystem::create_directories(modsFolder());
    // The lamp is the example from the source tree, so changing its title, version, textures or
    // button texts there means changing the expectations below.
    std::filesystem::copy(std::filesystem::path(BRICKMOR_SOURCE_DIR) / "examples" / "mods" / "lamp",
                          modsFolder() / "lamp", std::filesystem::copy_options::recursive);
    ModsLoader::LoadMods(inventory_, false);
    const auto& items = inventory_.Items();
    const auto item = std::find_if(items.begin(), items.end(), [](const ItemInfo& i) { return i.Title == "Example lamp"; });
    ASSERT_NE(item, items.end()) << "the lamp is in the inventory";
    EXPECT_EQ(item->Credit, "MOD: Example Lamp version: 1.0");

    SimpleModBlock* lamp = Place(item->ItemData);
    ASSERT_TRUE(lamp);
    Engine::Step(1.0f / 60);  // start: the button shows
    auto* holder = lamp->GetComponent<LuaScriptHolder>();
    ASSERT_TRUE(holder);
    ASSERT_TRUE(lamp->Mesh.get()) << "its own model";
    const auto& points = lamp->GetComponent<MultiBlock>()->Connections;
    ASSERT_EQ(points.size(), 1u);
    auto* out = points[0].get()->GetComponent<SignalSender>();
    ASSERT_TRUE(out);

    EXPECT_TRUE(holder->ButtonEnabled);
    // The third click shows that the lamp can be lit again. The button names what the next click
    // does, so a lit lamp reads "Lamp off".
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        holder->OnButtonClick();
        EXPECT_EQ(lamp->DifTexture(), on ? "lamp_on.png" : "lamp_off.png");
        EXPECT_EQ(holder->ButtonText, on ? "Lamp off" : "Lamp on");
        EXPECT_EQ(out->IsOn(), on) << "its point sends the state on";
    }
    // The text after << is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(errors_seen.empty()) << errors_seen.front();
}

// Icon, textures and normal map are optional: a block that names none loads and places quietly.
TEST_F(ExampleModTest, ABlockWithoutItsOptionalTexturesLoadsWithoutAnErrorLine) {
    WriteMod("plain", R"([{"uuid": "plain-1", "name": "Plain", "mesh": "cube.obj", "scale": 1}])");
    ModsLoader::LoadMods(inventory_, false);
    ASSERT_EQ(inventory_.Items().size(), 1u);
    EXPECT_TRUE(registry().LoadSprite(inventory_.Items()[0].Icon)) << "the inventory shows the missing-icon picture";
    ASSERT_TRUE(Place("plain-1"));
    // Errors may also come from the block's first frame, so one is run before the list is checked.
    Engine::Step(1.0f / 60);
    EXPECT_TRUE(errors_seen.empty()) << errors_seen.front();
}

}  // namespace
