/*
 * Places scripted mod blocks and checks them from both sides: C++ reads the block's components,
 * and Lua chunks run in the same sandbox read what the script's callbacks stored in globals.
 * PlaceScripted writes the mod's files, loads them and places the block, so the script's top level
 * has run when it returns. After that Engine::Step drives start, update and fixedUpdate. What the
 * script prints or fails with arrives as console events, which the fixture collects in lines_.
 * Files outside the mod's folder are really created in several tests, so that a refusal is due to
 * where they lie and not to their absence.
 */
#include <gtest/gtest.h>

#include "blocks/mods/IModScriptHost.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "core/events/LuaConsoleMessageArgs.h"
#include "core/build/BuildDeviceHooks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "player/character/FirstPersonController.h"
#include "ModScene.h"
#include "mods/LuaScriptHolder.h"
#include "mods/ModSettings.h"

namespace {

class ScriptedBlockTest : public ModScene {
protected:
    // The console listener is in place before a test loads a mod, so messages from loading, such
    // as syntax errors and prints at the top level, are collected too.
    void SetUp() override {
        ModScene::SetUp();
        console_ = EventBus::AddListener("OnLuaConsoleMessage", [this](const EventArgs& e) {
            if (const auto* a = e.As<LuaConsoleMessageArgs>()) lines_.push_back(a->Message);
        });
    }

    // A mod "lua" whose block "b" runs `script` with three points: receiver, sender, sender.
    SimpleModBlock* PlaceScripted(const std::string& script, bool placed = true, const std::string& extra = "") {
        // Fields left out of a connection take their defaults. Points are numbered from 1 in this
        // order, so Lua's point 1 is Connections[0], the receiver. The file name main.lua is what
        // error lines start with after their prefix.
        WriteMod("lua", R"([{"uuid": "b", "name": "Box", "mesh": "cube.obj", "scale": 2, "script": "main.lua",
            "connections": [{"type": "signalReceiver", "connectionsLimit": 4, "color": "#ff0000"},
                            {"type": "signalSender", "relativePosition": {"x": 0.5}},
                            {"type": "signalSender"}]})" + extra + "]");
        Write(modsFolder() / "lua" / "main.lua", script);
        ModsLoader::LoadMods(inventory_, false);
        // placed tells a block newly set down from one restored with a level: with false, onPlace
        // is not called.
        return Place("b", placed);
    }

    int Lines(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match at the start of the line alone, so this counts by
        // prefix. "LUA: " does not count a "LUA RUNTIME ERROR:" line.
        for (const auto& l : lines_)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    std::vector<std::string> lines_;
    Subscription console_;
};

TEST_F(ScriptedBlockTest, CallbacksRunInOrder) {
    // The script records its calls in a global table that the check below reads. fixedUpdate is
    // defined but records nothing, because the number of fixed steps in two frames is not what
    // this test is about.
    SimpleModBlock* block = PlaceScripted(R"(
order = {}
table.insert(order, "top:" .. #bm:GetString("none", ""))
function onPlace() table.insert(order, "onPlace") end
function start() table.insert(order, "start") end
function update() table.insert(order, "update") end
function fixedUpdate() end
)");
    ASSERT_TRUE(block);
    Engine::Step(1.0f / 60);
    Engine::Step(1.0f / 60);
    auto* holder = block->GetComponent<LuaScriptHolder>();
    ASSERT_TRUE(holder);
    std::string message;
    // The first step runs start and then update, the second just update, which gives the two
    // updates at the end. The joined list is also the assert's second argument, so a failure
    // prints the order that was seen.
    EXPECT_EQ(holder->Sandbox()->RunText("assert(table.concat(order, ',') == 'top:0,onPlace,start,update,update', "
                                         "table.concat(order, ','))",
                                         "check", &message),
              LuaSandbox::Status::Ok)
        << message;
    EXPECT_EQ(block->ModName, "Box");
    EXPECT_EQ(block->ModInfo, "Test Mod\n1.2 : Ann\nBox");
    ASSERT_TRUE(block->Mesh.get());
    // The local scale is half the mod's scale value: 2 gives 1 here, and a script writing 4 gets 2
    // in the data store test.
    EXPECT_EQ(block->Mesh.get()->transform()->localScale(), Vector3(1, 1, 1)) << "scale 2 gives local scale 1";
}

TEST_F(ScriptedBlockTest, PrintAndErrorsAreConsoleLines) {
    // The error stands on the script's second line, hence the 2 in the expected prefix. print
    // joins its arguments with a tab, as standard Lua does.
    SimpleModBlock* block = PlaceScripted("print('a', 'b')\nfunction update() error('each frame') end");
    ASSERT_TRUE(block);
    EXPECT_EQ(Lines("LUA: "), 1);
    EXPECT_EQ(lines_.front(), "LUA: a\tb");
    Engine::Step(1.0f / 60);
    Engine::Step(1.0f / 60);
    Engine::Step(1.0f / 60);
    // Three steps give three lines, so a failing update is neither switched off nor reported just
    // once.
    EXPECT_EQ(Lines("LUA RUNTIME ERROR: main.lua:2:"), 3) << "an update error shows each frame";
}

TEST_F(ScriptedBlockTest, SyntaxErrorKeepsThePoints) {
    SimpleModBlock* block = PlaceScripted("function update( oops");
    ASSERT_TRUE(block);
    EXPECT_EQ(Lines("LUA SYNTAX ERROR: main.lua:1:"), 1);
    // The points come from the mod's description and not from the script, so a script that does
    // not compile still leaves a block that can be linked.
    EXPECT_EQ(block->GetComponent<MultiBlock>()->Connections.size(), 3u);
    Engine::Step(1.0f / 60);
    // The one line is the syntax error. A script that did not load has no callbacks, so stepping
    // adds no runtime error.
    EXPECT_EQ(lines_.size(), 1u) << "nothing more";
}

TEST_F(ScriptedBlockTest, RestoredBlockSkipsOnPlace) {
    SimpleModBlock* block = PlaceScripted("placed = false function onPlace() placed = true end", false);
    ASSERT_TRUE(block);
    std::string message;
    // The comparison is with false and not just with a falsy value. If the script's top level had
    // been skipped as well, placed would be nil and the assert would fail.
    EXPECT_EQ(block->GetComponent<LuaScriptHolder>()->Sandbox()->RunText("assert(placed == false)", "c", &message),
              LuaSandbox::Status::Ok);
}

TEST_F(ScriptedBlockTest, ConnectionsAndSignals) {
    SimpleModBlock* block = PlaceScripted(R"(
got = {}
function onSignalReceived(value, guid, point) got = {value, guid, point} end
function canConnect(name, own, other, second) if name == "Engine" then return true end end
)");
    ASSERT_TRUE(block);
    const auto& points = block->GetComponent<MultiBlock>()->Connections;
    ASSERT_EQ(points.size(), 3u);
    Connection* in = points[0].get();
    EXPECT_TRUE(in->IsSignalReceiver && !in->IsSignalSender);
    // Index counts from 1 like the point numbers that scripts use, while the C++ list counts from
    // 0.
    EXPECT_EQ(in->Index, 1);
    EXPECT_EQ(in->LimitIncomingConnections, 4);
    // The six-digit colour has no alpha, so it is filled in as 1.
    EXPECT_EQ(in->Color, Color(1, 0, 0, 1));
    // Just x is given in the description; y and z fall back to 0.
    EXPECT_EQ(points[1].get()->transform()->localPosition(), Vector3(0.5f, 0, 0));

    auto* holder = block->GetComponent<LuaScriptHolder>();
    EXPECT_TRUE(holder->CanConnect("Engine", 1, 1, false));
    EXPECT_FALSE(holder->CanConnect("Switch", 1, 1, false)) << "nil refuses";

    const Guid sender = Guid::NewGuid();
    in->GetComponent<MultiSignalReceiver>()->InvokeSignalReceived(true, sender);
    std::string message;
    // The sender's GUID reaches Lua as a string, so it is compared with its text form. The third
    // value is the number of the point that received the signal.
    EXPECT_EQ(holder->Sandbox()->RunText("assert(got[1] == true and got[2] == '" + sender.ToString() +
                                             "' and got[3] == 1)",
                                         "c", &message),
              LuaSandbox::Status::Ok)
        << message;

    // Outputs: point 2 is driven; 0, 3 (a sender, but... ) and out-of-range numbers change nothing else.
    auto* out2 = points[1].get()->GetComponent<SignalSender>();
    auto* out3 = points[2].get()->GetComponent<SignalSender>();
    ASSERT_TRUE(out2 && out3);
    // Point 2 is switched on first, so the loop below runs against a known state: out2 on, out3
    // off.
    EXPECT_EQ(holder->Sandbox()->RunText("bm:SetConnectionOutput(true, 2)", "c", &message), LuaSandbox::Status::Ok);
    EXPECT_TRUE(out2->IsOn());
    EXPECT_FALSE(out3->IsOn());
    // A number that names no sender is ignored and is not a script error. That includes point 1,
    // which is a receiver. 0/0 and 1e300 have to be caught before they become an int, because C++
    // leaves that conversion undefined for values that do not fit.
    for (const char* n : {"0", "-1", "4", "0/0", "1e300", "1"}) {
        EXPECT_EQ(holder->Sandbox()->RunText(std::string("bm:SetConnectionOutput(true, ") + n + ")", "c", &message),
                  LuaSandbox::Status::Ok)
            << n << ": " << message;
        EXPECT_FALSE(out3->IsOn()) << n;
    }
}

TEST_F(ScriptedBlockTest, DataStoreAndLooks) {
    SimpleModBlock* block = PlaceScripted("");
    ASSERT_TRUE(block);
    LuaSandbox* lua = block->GetComponent<LuaScriptHolder>()->Sandbox();
    std::string message;
    // Each value type has its own store: the text and the integer under "k" exist side by side,
    // and deleting the integer leaves the text. A vector keeps its first three numbers, so the
    // fourth is gone when it is read back. Writing Scale changes the mesh at once, which the C++
    // check after the chunk confirms.
    EXPECT_EQ(lua->RunText(R"(
assert(bm:GetInt("k", 5) == 5)
bm:SetInt("k", 7) bm:SetString("k", "text")
assert(bm:GetInt("k", 5) == 7 and bm:GetString("k", "") == "text")
bm:DeleteInt("k") assert(bm:GetInt("k", 5) == 5 and bm:GetString("k", "") == "text")
bm:SetInt("k", 1) bm:ClearInt() assert(bm:GetInt("k", 5) == 5)
bm:SetVector3("v", {1, 2, 3, 4}) local v = bm:GetVector3("v", nil) assert(v[1] == 1 and v[3] == 3 and v[4] == nil)
bm:SetBool("b", true) bm:SetFloat("f", 0.5)
assert(bm.Scale == 2 and bm.Mesh == "cube.obj")
bm.Scale = 4
)",
                           "c", &message),
              LuaSandbox::Status::Ok)
        << message;
    EXPECT_EQ(block->Mesh.get()->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(block->DataString.at("k"), "text");
    EXPECT_EQ(block->DataVector3.at("v"), Vector3(1, 2, 3));

    struct Case {
        const char* name;
        const char* code;
    };
    // The chunks compile and must fail while running, which is why the exact status is compared.
    // 2^40 is 1,099,511,627,776, too large for a 32-bit integer. The last case passes another bm
    // object as self, so methods have to check the kind of object they are called on.
    const Case bad[] = {
        {"dot for colon", "bm.SetInt('k', 1)"},
        {"read-only write", "bm.DeltaTime = 5"},
        {"unknown write", "bm.Nope = 1"},
        {"negative TimeScale", "bm.TimeScale = -1"},
        {"non-finite TimeScale", "bm.TimeScale = 0/0"},
        {"integer out of range", "bm:SetInt('k', 2^40)"},
        {"integer not finite", "bm:SetInt('k', 1/0)"},
        {"short vector", "bm:SetVector3('v', {1, 2})"},
        {"non-finite vector", "bm:SetVector3('v', {1, 0/0, 2})"},
        {"metatable swap", "setmetatable(bm, {})"},
        {"clock write", "bm.FixedDeltaTime = 1"},
        {"method write", "bm.SetInt = nil"},
        {"another object for self", "bm.SetInt(bm.MultiBlock, 'k', 1)"},
    };
    for (const Case& c : bad) EXPECT_EQ(lua->RunText(c.code, "c", &message), LuaSandbox::Status::RuntimeError) << c.name;

    // The limit is lowered after the sandbox exists and still applies, so it is read when a value
    // is written. Ten new keys cannot fit under three, however the entries of other types are
    // counted.
    ModSettings::MaxDataEntries = 3;
    EXPECT_EQ(lua->RunText("for i = 1, 10 do bm:SetInt('n' .. i, i) end", "c", &message),
              LuaSandbox::Status::RuntimeError);
    EXPECT_NE(message.find("data store full"), std::string::npos);
    // The setting is shared by the tests of this process, and the EXPECTs above do not return
    // early, so this line is reached.
    ModSettings::MaxDataEntries = 4096;
}

TEST_F(ScriptedBlockTest, ADataStoreHoldsAFewHundredKilobytesAtMost) {
    // 4,096 texts of 64 KB once filled one block with 256 MB that no level save could hold.
    SimpleModBlock* block = PlaceScripted("");
    ASSERT_TRUE(block);
    // Written straight into the map, past the setter and its limit. With its 8-byte key it takes
    // 1,008 bytes.
    block->DataString["restored"] = std::string(1000, 'r');  // as a loaded level brings it
    LuaSandbox* lua = block->GetComponent<LuaScriptHolder>()->Sandbox();
    // The store's limit is under test, not the frame's time: a slow (sanitized, loaded) run must not stop it.
    lua->SetFrameMicroseconds(0);
    std::string message;
    EXPECT_EQ(lua->RunText("local t = string.rep('x', 65536) for i = 1, 4096 do bm:SetString('k' .. i, t) end", "c",
                           &message),
              LuaSandbox::Status::RuntimeError);
    // A text of 65,536 bytes with a two-letter key takes 65,538. Three of them and the restored
    // text make 197,622 bytes, and a fourth would make 263,160, over the limit of 262,144. Four
    // texts without the restored one would come to 262,152, so it is the bytes of the keys that
    // push even those over.
    EXPECT_NE(message.find("data store full (262144 bytes)"), std::string::npos) << message;
    size_t bytes = 0;
    for (const auto& [k, v] : block->DataString) bytes += k.size() + v.size();
    EXPECT_LE(bytes, ModSettings::MaxDataBytes);
    EXPECT_EQ(block->DataString.size(), 4u) << "the restored text and three of 64 KB";
    // Replacing and deleting give room back; a number's key counts too.
    EXPECT_EQ(lua->RunText("bm:SetString('k1', 'small') bm:SetString('k4', string.rep('y', 65000)) "
                           "bm:DeleteString('k2') bm:ClearString() "
                           "for i = 1, 4000 do bm:SetInt('n' .. i, i) end",
                           "c", &message),
              LuaSandbox::Status::Ok)
        << message;
    // ClearString also removes the text that was put in directly, not just those the script wrote.
    EXPECT_TRUE(block->DataString.empty());
}

TEST_F(ScriptedBlockTest, RunawayUpdateStopsEachFrameAndTheGameGoesOn) {
    // The lower budget is in force just while the sandbox is made, and it is put back before the
    // ASSERT can end the test. The loop has no end, so it would be stopped under the normal budget
    // as well, only later.
    ModSettings::InstructionBudget = 100'000;
    SimpleModBlock* block = PlaceScripted("function update() pcall(function() while true do end end) end");
    ModSettings::InstructionBudget = 20'000'000;
    ASSERT_TRUE(block);
    Engine::Step(1.0f / 60);
    Engine::Step(1.0f / 60);
    // The loop sits inside pcall, which would normally swallow an error and let update finish
    // quietly. The line on the console shows that the stop passes through it. Two frames give two
    // lines, so the budget starts afresh with each call.
    EXPECT_EQ(Lines("LUA RUNTIME ERROR: main.lua: script stopped: instruction budget"), 2);
}

TEST_F(ScriptedBlockTest, BlockWithoutScriptWarnsOnSend) {
    WriteMod("plain", R"([{"uuid": "p", "mesh": "missing.obj"}, {"uuid": "q", "mesh": "../lua/cube.obj"}])");
    // The file that "q" points to is created for real in a neighbouring folder, so the mesh is
    // refused for its place and not because it cannot be found.
    Write(modsFolder() / "lua" / "cube.obj", kCube);
    ModsLoader::LoadMods(inventory_, false);
    SimpleModBlock* block = Place("p");
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->Mesh.get()) << "missing mesh: placeholder";
    EXPECT_TRUE(block->transform()->Find("PlaceHolderCube")->gameObject()->activeSelf());
    // Sending to a block without a script is no failure for the caller: the message is dropped
    // with one warning on the console.
    block->Send("hi");
    EXPECT_EQ(Lines("LUA RUNTIME WARNING: can't send message. Mod without script"), 1);
    EXPECT_FALSE(Place("q")->Mesh.get()) << "a mesh outside the mod's folder is missing";
    // A uuid that no mod registered keeps its cube.
    SimpleModBlock* unknown = Place("not-loaded");
    EXPECT_FALSE(unknown->Mesh.get());
    EXPECT_FALSE(unknown->ScriptHost());
}

}  // namespace

namespace {

TEST_F(ScriptedBlockTest, SoundsLinksAndRays) {
    SimpleModBlock* block = PlaceScripted("");
    ASSERT_TRUE(block);
    // Makes a short valid sound: 1,600 bytes at two bytes a sample are 800 samples, a tenth of a
    // second at 8,000 per second.
    const std::string script = R"(
import sys, wave
w = wave.open(sys.argv[1] + '/mods/lua/beep.wav', 'wb')
w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000); w.writeframes(b'\0\1' * 800); w.close()
)";
    ASSERT_EQ(Python(script, root()), 0);
    // From the mod's folder, "../../outside.wav" leads exactly here, so the path names an existing
    // file.
    Write(root() / "outside.wav", "RIFF");
    LuaSandbox* lua = block->GetComponent<LuaScriptHolder>()->Sandbox();
    std::string message;
    // Bad sound names are logged and do not stop the chunk. A point without a link and a point
    // number of 0 give nil, while a number that is not finite is an error. That call goes through
    // pcall and therefore passes bm as self by hand. The rays start at height 100 and go up, so
    // they hit nothing, and a zero direction counts as a miss as well.
    EXPECT_EQ(lua->RunText(R"(
bm:PlaySound("../../outside.wav") bm:PlaySound("/etc/passwd") bm:PlaySound("none.wav")
bm:SetSoundVolume(0.5) bm:SetSoundLoop(true)
bm:PlaySound("beep.wav")
assert(bm:TryGetMultiBlockFromConnection(1, true, 1) == nil)
assert(bm:TryGetMultiBlockFromConnection(0, false, 1) == nil)
assert(not pcall(bm.TryGetMultiBlockFromConnection, bm, 9, true, 0/0), "not finite: an error")
assert(bm:Raycast({0, 100, 0}, {0, 1, 0}, 10, false) == -1)
assert(bm:Raycast({0, 100, 0}, {0, 0, 0}, 10, true) == -1)
assert(bm:TryGetMultiBlock({0, 100, 0}, {0, 1, 0}, 10) == nil)
)",
                           "c", &message),
              LuaSandbox::Status::Ok)
        << message;
    auto* source = block->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "beep");
    // Loop was set before the sound was played, so the setting has to survive the change of clip.
    EXPECT_TRUE(source->loop());
    // One log line for each of the three refused names; beep.wav adds none.
    EXPECT_EQ(LogCount("mod sound not found: "), 3);
}

}  // namespace

namespace {

TEST_F(ScriptedBlockTest, MessagesAndRemovedInputs) {
    SimpleModBlock* a = PlaceScripted(R"(
got = {}
function onMessage(m) got[#got + 1] = "msg:" .. m end
function onInputRemoved(guid, point) got[#got + 1] = "removed:" .. point end
)");
    // The second block uses the same uuid and so the same script text, but it has its own sandbox
    // with its own got table.
    SimpleModBlock* b = Place("b");
    ASSERT_TRUE(a && b);
    b->Send("hello");
    a->GetComponent<MultiBlock>()->Connections[0].get()->GetComponent<MultiSignalReceiver>()->InvokeInputRemoved(
        Guid::NewGuid());
    std::string message;
    // Two events happened, and a has recorded just the second. The count of one proves that b's
    // message did not reach it.
    EXPECT_EQ(a->GetComponent<LuaScriptHolder>()->Sandbox()->RunText(
                  "assert(#got == 1 and got[1] == 'removed:1', table.concat(got, ','))", "c", &message),
              LuaSandbox::Status::Ok)
        << message << " (b's own script got the message, not a's)";
    // Send delivers to the script of the block it is called on, so the text becomes a's second
    // entry.
    a->Send("hi");
    EXPECT_EQ(a->GetComponent<LuaScriptHolder>()->Sandbox()->RunText("assert(got[2] == 'msg:hi')", "c", &message),
              LuaSandbox::Status::Ok)
        << message;
}

}  // namespace

namespace {

TEST_F(ScriptedBlockTest, PlayerSeenAtLoad) {
    // Player and camera exist before the block is placed. The camera also needs its tag, which is
    // how a main camera is told from others.
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<FirstPersonController>();
    player->transform()->SetPosition({1, 2, 3});
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    SimpleModBlock* block = PlaceScripted("");
    ASSERT_TRUE(block);
    LuaSandbox* lua = block->GetComponent<LuaScriptHolder>()->Sandbox();
    std::string message;
    // A camera that has not been turned looks along z, so the third part of its direction is 1.
    // Assigning Position moves the player's transform, which C++ reads back below.
    EXPECT_EQ(lua->RunText(R"(
local p = bm.Player
assert(p.Position[1] == 1 and p.Position[3] == 3)
assert(p.IsCrouched == false and p.CameraDirection[3] == 1)
p.Position = {4, 5, 6}
)",
                           "c", &message),
              LuaSandbox::Status::Ok)
        << message;
    EXPECT_EQ(player->transform()->position(), Vector3(4, 5, 6));
    // Reading an unknown member of the player object is an error, unlike on bm itself, where it
    // gives nil.
    EXPECT_EQ(lua->RunText("local t = bm.Player.PlayerTransform", "c", &message), LuaSandbox::Status::RuntimeError);
    EXPECT_EQ(lua->RunText("bm.Player.IsCrouched = true", "c", &message), LuaSandbox::Status::RuntimeError);
}

}  // namespace

namespace {

// The block's own button as the build controller reads it: what the script set, its icon a picture
// of the mod's folder (a name leading out of it is a missing picture); presses reach the script.
TEST_F(ScriptedBlockTest, TheModButtonShowsWhatTheScriptSetAndPassesPresses) {
    // Each handler adds a word to one stored string, so the order of presses can be read from the
    // block's data.
    SimpleModBlock* block = PlaceScripted(R"(
function onButtonDown() bm:SetString("p", bm:GetString("p", "") .. "down,") end
function onButtonUp() bm:SetString("p", bm:GetString("p", "") .. "up,") end
function onButtonClick() bm:SetString("p", bm:GetString("p", "") .. "click,") end
)");
    ASSERT_TRUE(block);
    // The two pictures have different colours, so a pixel tells which file was loaded. The second
    // lies outside the mods folder but exists.
    ASSERT_EQ(Python(R"(
import sys
from PIL import Image
Image.new('RGB', (4, 4), (200, 10, 10)).save(sys.argv[1] + '/mods/lua/icon.png')
Image.new('RGB', (4, 4), (10, 10, 200)).save(sys.argv[1] + '/outside.png')
)",
                     root()),
              0);
    // The build device reaches mod blocks through these hooks alone, and an unset hook cannot be
    // called, so both are checked first.
    ASSERT_TRUE(BuildDeviceHooks::ModButton && BuildDeviceHooks::PressModButton);
    LuaSandbox* lua = block->GetComponent<LuaScriptHolder>()->Sandbox();
    // The state is asked for again after each chunk, because a state returned earlier need not
    // follow later changes by the script.
    auto look = [&](const std::string& code) {
        std::string message;
        EXPECT_EQ(lua->RunText(code, "b", &message), LuaSandbox::Status::Ok) << message;
        return BuildDeviceHooks::ModButton(*block);
    };
    auto state = look("");
    ASSERT_TRUE(state) << "a scripted block has a button";
    EXPECT_FALSE(state->Enabled);
    state = look(R"(bm:EnableButton(true) bm:SetButtonText("Fire"))");
    EXPECT_TRUE(state->Enabled);
    EXPECT_EQ(state->Text, "Fire");
    EXPECT_FALSE(state->Icon) << "no icon named: the default";
    state = look(R"(bm:SetButtonIcon("icon.png"))");
    ASSERT_TRUE(state->Icon);
    // There are three outcomes for the icon: no name gives no icon, a picture in the folder gives
    // its texture, and a name that is refused gives an icon with the shared missing picture.
    EXPECT_EQ(state->Icon->texture()->GetPixel32(0, 0), Color32(200, 10, 10, 255));
    for (const char* outside : {"../../outside.png", "/etc/passwd"}) {
        SCOPED_TRACE(outside);
        state = look(std::string("bm:SetButtonIcon(\"") + outside + "\")");
        ASSERT_TRUE(state->Icon);
        EXPECT_EQ(state->Icon->texture(), ModBlocksManager::MissingIcon()) << "never read from outside";
    }

    using A = BuildDeviceHooks::ModButtonAction;
    for (A a : {A::Down, A::Up, A::Click}) BuildDeviceHooks::PressModButton(*block, a);
    EXPECT_EQ(block->DataString["p"], "down,up,click,");

    // This uuid is in no mod, so a block placed with it has no script.
    SimpleModBlock* plain = Place("b2");
    if (plain) {
        EXPECT_FALSE(BuildDeviceHooks::ModButton(*plain)) << "no script, no button";
    }
}

}  // namespace

namespace {

// The texture setters take names inside the mod's folder only: a name leading out (by "..", an
// absolute path or a link) is a missing file, which clears that texture, even when the file exists.
TEST_F(ScriptedBlockTest, TextureSettersTreatOutsideNamesAsMissing) {
    SimpleModBlock* block = PlaceScripted("");
    ASSERT_TRUE(block && block->Mesh.get());
    const auto png = [] {
        Texture2D t(2, 2);
        t.Fill(Color32(0, 255, 0, 255));
        return t.EncodeToPNG();
    }();
    // The same picture goes inside and outside the folder, so the content can play no part in what
    // is refused.
    WriteBytes(modsFolder() / "lua" / "tex.png", png);
    WriteBytes(root() / "outside" / "x.png", png);
    // The link's own name lies inside the mod's folder and just its target is outside, so checking
    // the text of the name would not catch it.
    std::filesystem::create_symlink(root() / "outside" / "x.png", modsFolder() / "lua" / "link.png");
    const std::string absolute = (root() / "outside" / "x.png").string();
    // An absolute path is refused even when it leads to the mod's own file.
    const std::string absoluteInside = (modsFolder() / "lua" / "tex.png").string();

    // The material is fetched again for each check and not kept, so a setter that swaps the
    // renderer's material is still seen.
    const auto material = [&] {
        return block->Mesh.get()->GetComponentsInChildren<MeshRenderer>(true).at(0)->materials().at(0);
    };
    struct Setter {
        const char* member;
        const char* texture;
    };
    const Setter setters[] = {{"DifTexture", "_MainTex"}, {"NorTexture", "_BumpMap"}, {"MetTexture", "_MetallicGlossMap"}};
    const std::string outside[] = {"../outside/x.png", "../../outside/x.png", absolute, absoluteInside, "link.png"};
    LuaSandbox* lua = block->GetComponent<LuaScriptHolder>()->Sandbox();
    std::string message;
    for (const Setter& s : setters) {
        for (const std::string& name : outside) {
            SCOPED_TRACE(std::string(s.member) + " = " + name);
            // A texture that loads is set first in each round. Without it the slot could be empty
            // already, and the check for a cleared texture would prove nothing.
            ASSERT_EQ(lua->RunText(std::string("bm.") + s.member + " = 'tex.png'", "c", &message),
                      LuaSandbox::Status::Ok)
                << message;
            ASSERT_TRUE(material()->GetTexture(s.texture)) << "a file inside loads";
            // The name is written in Lua's long brackets, where backslashes are not treated as
            // escapes. The assignment itself succeeds, so a script gets no error for a missing
            // texture.
            ASSERT_EQ(lua->RunText(std::string("bm.") + s.member + " = [[" + name + "]]", "c", &message),
                      LuaSandbox::Status::Ok)
                << message;
            EXPECT_FALSE(material()->GetTexture(s.texture)) << "cleared, as for a missing file";
        }
    }
    // link.png is the last name tried on DifTexture, and the two later setters leave it alone. The
    // getter reports the name even though no texture came of it.
    EXPECT_EQ(block->DifTexture(), "link.png") << "the name is kept as given";
}

// bm's clock reads what the engine's does at each callback: the frame's step in update, the fixed
// step in fixedUpdate, a changed fixed step from the next call on; TimeScale as a script set it.
TEST_F(ScriptedBlockTest, TheClockIsTheEnginesAtEachCallback) {
    // getmetatable gives a string and not the table, so a script cannot reach the real metatable
    // through it. Unknown names and numbers read as nil.
    SimpleModBlock* block = PlaceScripted(R"(
frames, fixed = {}, {}
function update() table.insert(frames, bm.DeltaTime) fixedSeen = bm.FixedDeltaTime end
function fixedUpdate() table.insert(fixed, bm.DeltaTime) end
assert(type(bm) == "userdata" and getmetatable(bm) == "BMAPI" and bm.Nope == nil and bm[1] == nil)
)");
    ASSERT_TRUE(block);
    LuaSandbox* lua = block->GetComponent<LuaScriptHolder>()->Sandbox();
    // A failed assert at the script's top level would appear as a console line and nowhere else,
    // so it is looked for here.
    ASSERT_EQ(Lines("LUA RUNTIME ERROR"), 0);
    const float step = Time::fixedDeltaTime();
    // Half a step is too short for a fixed step. The next frame brings the total to two steps, so
    // fixedUpdate runs with the old length first and with the doubled one after the change.
    Engine::Step(step * 0.5f);
    Engine::Step(step * 1.5f);
    Time::SetFixedDeltaTime(step * 2);
    Engine::Step(step * 2);
    std::string message;
    // to_string keeps six decimals, so a number can be off by up to 0.0000005, which lies within
    // the tolerance of 0.000001. The last fixed entry is found by the table's length, so the exact
    // number of fixed steps does not matter.
    const std::string expect = "local function near(a, b) return math.abs(a - b) < 1e-6 end "
                               "assert(#frames == 3 and near(frames[1], " + std::to_string(step * 0.5f) +
                               ") and near(frames[2], " + std::to_string(step * 1.5f) + "), 'frames') "
                               "assert(#fixed >= 2 and near(fixed[1], " + std::to_string(step) + ") and near(fixed[#fixed], " +
                               std::to_string(step * 2) + "), 'fixed') "
                               "assert(near(fixedSeen, " + std::to_string(step * 2) + "), 'fixedSeen') "
                               "bm.TimeScale = 0.5 assert(bm.TimeScale == 0.5)";
    EXPECT_EQ(lua->RunText(expect, "c", &message), LuaSandbox::Status::Ok) << message;
    // The chunk and the test have changed the engine's shared clock, which later tests use as
    // well.
    Time::SetFixedDeltaTime(step);
    Time::SetTimeScale(1);
}

// fixedUpdate runs once per fixed step, however the frames fall.
TEST_F(ScriptedBlockTest, FixedUpdateRunsOnEveryFixedStep) {
    SimpleModBlock* block = PlaceScripted("fixed = 0 frames = 0\nfunction fixedUpdate() fixed = fixed + 1 end\n"
                                          "function update() frames = frames + 1 end");
    ASSERT_TRUE(block);
    const float step = Time::fixedDeltaTime();
    int fixedSteps = 0;
    // An independent count of the engine's own fixed steps, to compare with the script's.
    const auto count = Engine::AddFixedStepHook([&] { ++fixedSteps; });
    // In fixed steps the total grows to 0.5, 1, 4, 4.25 and 6.75, so the five frames run 0, 1, 3,
    // 0 and 2 fixed steps, six in all. The remaining 0.75 is carried over and not run.
    const float frames[] = {step * 0.5f, step * 0.5f, step * 3, step * 0.25f, step * 2.5f};
    for (const float dt : frames) Engine::Step(dt);
    ASSERT_EQ(fixedSteps, 6);
    std::string message;
    EXPECT_EQ(block->GetComponent<LuaScriptHolder>()->Sandbox()->RunText(
                  "assert(fixed == 6, 'fixed ' .. fixed) assert(frames == 5, 'frames ' .. frames)", "c", &message),
              LuaSandbox::Status::Ok)
        << message;
}

}  // namespace
