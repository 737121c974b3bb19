/*
 * Pins down the text and binary forms in which shared data is written and read: dictionaries and
 * extra records as JSON, colours as MessagePack maps, and then some small helpers for vectors,
 * text and scene objects. Written forms are compared as exact strings, so member order and number
 * format count as much as the values. Reading is tested from the other side, with tables of
 * malformed input that must be refused. One test passes the files to a Python interpreter as an
 * independent reader, and the scene test resets the engine before and after itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CustomTypeSerializer.h"
#include "core/SeaGridConstants.h"
#include "core/components/ReverseNormals.h"
#include "core/components/RestoreRotation.h"
#include "core/helpers/ObjectUtil.h"
#include "core/helpers/VectorUtil.h"
#include "core/json/CustomJsonConverter.h"
#include "core/json/DictionaryJsonConverter.h"
#include "core/records/extras/ControllerExtra.h"
#include "core/records/extras/FlashLightsExtra.h"
#include "core/records/extras/GasEngineExtra.h"
#include "core/records/extras/HoverExtra.h"
#include "core/records/extras/MortarExtra.h"
#include "core/records/extras/SensorExtra.h"
#include "core/records/extras/ShieldExtra.h"
#include "core/records/extras/SignExtra.h"
#include "core/records/extras/SpeechBlockExtra.h"
#include "core/records/extras/SuspensionExtra.h"
#include "core/records/extras/SwitchExtra.h"
#include "core/records/extras/ThrusterExtra.h"
#include "core/records/extras/TimerExtra.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using ojson = nlohmann::ordered_json;

TEST(DictionaryJson, WritesKeyValueArraysInOwnOrder) {
    // The entries are given as b, a, but std::map iterates by key, so the array starts with a. The
    // converter adds no sorting of its own to this result.
    std::map<std::string, Point> m{{"b", {1, 2, 3}}, {"a", {-4, 0, 9}}};
    EXPECT_EQ(DictionaryJsonConverter::Write(m).dump(),
              R"([{"Key":"a","Value":{"X":-4,"Y":0,"Z":9}},{"Key":"b","Value":{"X":1,"Y":2,"Z":3}}])");
    EXPECT_EQ(DictionaryJsonConverter::Write(std::map<int, int>{}).dump(), "[]") << "empty: an empty array";
    // Checked at compile time, so a wrong answer stops the build instead of failing a test.
    static_assert(DictionaryJsonConverter::CanConvert<std::unordered_map<int, float>>());
    static_assert(!DictionaryJsonConverter::CanConvert<std::vector<int>>());
    EXPECT_EQ(DictionaryJsonConverter::NotForType("Point"), "This converter is not for Point.");
}

TEST(DictionaryJson, ReadsAnyMemberOrderAndRefusesBadForms) {
    std::optional<std::map<std::string, Point>> out;
    // ordered_json keeps the members as they stand in the text, so the reader really meets Value
    // before Key. Plain nlohmann::json would sort them and hide the difference.
    ASSERT_TRUE(DictionaryJsonConverter::Read(ojson::parse(R"([{"Value":{"Z":3,"Y":2,"X":1},"Key":"k"}])"), out));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->at("k"), Point(1, 2, 3)) << "Value before Key, members in any order";

    // Success and presence are separate answers: null reads successfully but empties the optional,
    // which still held the dictionary from the read above.
    ASSERT_TRUE(DictionaryJsonConverter::Read(ojson(nullptr), out));
    EXPECT_FALSE(out) << "null is no dictionary at all";

    struct Case {
        const char* json;
        const char* why;
    };
    // The value 4294967296 is 2^32, which becomes 0 when cut to 32 bits. A reader that narrowed
    // without a range check would accept that row as a point with X = 0.
    const Case bad[] = {
        {R"({"Key":"k","Value":{"X":1,"Y":2,"Z":3}})", "an object, not an array"},
        {R"([{"Key":"k"}])", "no Value"},
        {R"([{"Key":"k","Value":{"X":1.5,"Y":2,"Z":3}}])", "a fraction in a point"},
        {R"([{"Key":"k","Value":{"X":4294967296,"Y":2,"Z":3}}])", "beyond 32 bits"},
        {R"([{"Key":7,"Value":{"X":1,"Y":2,"Z":3}}])", "a number where the key is text"},
        {R"([3])", "an entry that is no object"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.why);
        // Declared anew for each case, so a message from an earlier row cannot satisfy the check
        // that this one reported something.
        std::string error;
        EXPECT_FALSE(DictionaryJsonConverter::Read(ojson::parse(c.json), out, &error));
        EXPECT_FALSE(out);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ExtraRecords, TextFormsPeersCompare) {
    ControllerExtra controller;
    controller.Loop = true;
    controller.Speed = 1.5f;
    // Given out of order, and with an empty list for a, to show that keys are sorted and that an
    // empty task list is still written as [].
    controller.Tasks = {{"b", {1, -2}}, {"a", {}}};
    SignExtra sign;
    // BackgroundColor is left unset, so its expected text below shows the default, black with full
    // alpha.
    sign.TextColor = {1, 0.5f, 0, 1};
    sign.Text = "Hi \"you\"\n";
    struct Case {
        std::string got;
        const char* want;
        const char* why;
    };
    // Number format is part of the form. A float of 20 is written as 20.0, while the int 7 has no
    // point. The float 0.1f must come out as 0.1; widened to double first, it would print as
    // 0.10000000149011612.
    const Case cases[] = {
        {GasEngineExtra{7}.ToJson(), R"({"Power":7})", "an int"},
        {SwitchExtra{true}.ToJson(), R"({"IsOn":true})", "a bool"},
        {SensorExtra{false, 12}.ToJson(), R"({"SwitchMode":false,"RayLength":12})", "field order"},
        {controller.ToJson(), R"({"Loop":true,"Speed":1.5,"Tasks":{"a":[],"b":[1,-2]}})", "tasks sorted by key"},
        {SuspensionExtra{20}.ToJson(), R"({"Stiffness":20.0})", "integral floats keep .0"},
        {HoverExtra{0.1f}.ToJson(), R"({"HoverLevel":0.1})", "shortest float text"},
        {sign.ToJson(),
         R"({"TextColor":{"r":1.0,"g":0.5,"b":0.0,"a":1.0},"BackgroundColor":{"r":0.0,"g":0.0,"b":0.0,"a":1.0},"Text":"Hi \"you\"\n"})",
         "colours and escapes"},
        {SpeechBlockExtra{}.ToJson(), R"({"Text":"","BaseFrequency":220,"Voice":0})", "defaults"},
        {MortarExtra{2, 30.25f}.ToJson(), R"({"Delay":2.0,"Force":30.25})", "two floats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(ExtraRecords, ParsingIsTheEdgeForPeers) {
    // The members come in the reverse of the order ToJson writes them, and Speed is an integer
    // literal. Both are accepted, so reading is looser than writing.
    auto controller = ControllerExtra::Parse(R"({"Tasks":{"x":[3]},"Speed":2,"Loop":true})");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->Tasks.at("x"), std::vector<int32_t>{3});
    EXPECT_EQ(controller->Speed, 2.0f);
    auto speech = SpeechBlockExtra::Parse(R"({"Text":"a"})");
    ASSERT_TRUE(speech);
    EXPECT_EQ(speech->BaseFrequency, 220) << "a missing member keeps its default";

    struct Case {
        bool parsed;
        const char* why;
    };
    // Parse runs while the table is being built, and each row keeps only whether it gave a value.
    // The value 2147483648 is one more than the largest 32-bit int. The value 1e39 is a valid
    // double but lies above the float maximum of about 3.4e38, so a range check has to come before
    // the narrowing.
    const Case cases[] = {
        {GasEngineExtra::Parse(R"({"Power":"7"})").has_value(), "text where an int belongs"},
        {GasEngineExtra::Parse(R"({"Power":2147483648})").has_value(), "beyond 32 bits"},
        {TimerExtra::Parse(R"({"BufferSize":1.5})").has_value(), "a fraction where an int belongs"},
        {HoverExtra::Parse(R"({"HoverLevel":1e39})").has_value(), "beyond float range"},
        {FlashLightsExtra::Parse(R"({"Color":[1,0,0,1]})").has_value(), "a colour as an array"},
        {ShieldExtra::Parse(R"([1])").has_value(), "not an object"},
        {ThrusterExtra::Parse(R"({"Power":)").has_value(), "broken JSON"},
        {ControllerExtra::Parse(R"({"Tasks":{"x":["a"]}})").has_value(), "a task list of texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(c.parsed);
    }
}

TEST(ExtraRecords, PythonJsonReadsThem) {
    // The random suffix keeps test runs that share the temp directory out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("brickmor-extra-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    SignExtra sign;
    // Non-ASCII letters, quotes and a tab together test the UTF-8 output and the escaping in one
    // string.
    sign.Text = "ünï \"q\"\t";
    sign.BackgroundColor = {0.25f, 1, 0.1f, 0.5f};
    ControllerExtra controller;
    controller.Speed = -3.75f;
    controller.Tasks = {{"g1", {90, -90, 0}}};
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before Python opens them.
        std::ofstream(dir / "sign.json") << sign.ToJson();
        std::ofstream(dir / "controller.json") << controller.ToJson();
    }
    const std::string script = R"(
import json, sys, pathlib
d = pathlib.Path(sys.argv[1])
s = json.loads((d / 'sign.json').read_text('utf-8'))
assert list(s) == ['TextColor', 'BackgroundColor', 'Text'], list(s)
assert s['Text'] == '\u00fcn\u00ef "q"\t', repr(s['Text'])
assert s['BackgroundColor'] == {'r': 0.25, 'g': 1.0, 'b': 0.1, 'a': 0.5}, s['BackgroundColor']
c = json.loads((d / 'controller.json').read_text('utf-8'))
assert c == {'Loop': False, 'Speed': -3.75, 'Tasks': {'g1': [90, -90, 0]}}, c
)";
    std::ofstream(dir / "check.py") << script;
    const std::string cmd = std::string(BRICKMOR_PYTHON) + " " + (dir / "check.py").string() + " " + dir.string();
    // A failed assert ends Python with a non-zero exit code. EXPECT does not leave the test, so
    // the directory is removed even when this check fails.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::remove_all(dir);
}

TEST(CustomTypeSerializer, ColoursAsNamedMaps) {
    msgpack::sbuffer buffer;
    MsgPackForms::Packer packer(buffer);
    const Color c{1, 0.5f, 0.25f, 1};
    std::string error;
    // A missing argument gives false and an error text that names it, instead of a crash. The
    // first argument is checked here with a valid colour, the second with a valid packer.
    EXPECT_FALSE(CustomTypeSerializer::Serialize(nullptr, &c, &error));
    EXPECT_NE(error.find("writer"), std::string::npos);
    EXPECT_FALSE(CustomTypeSerializer::Serialize(&packer, nullptr, &error));
    EXPECT_NE(error.find("value"), std::string::npos);
    EXPECT_FALSE(CustomTypeSerializer::Deserialize(nullptr, &error));
    EXPECT_NE(error.find("reader"), std::string::npos);

    ASSERT_TRUE(CustomTypeSerializer::Serialize(&packer, &c));
    // The refused call with a null value used this same packer. Had it written something first,
    // the object unpacked here would not be the expected map. The handle owns the memory behind
    // the object, so it must outlive the reads below.
    const msgpack::object_handle handle = msgpack::unpack(buffer.data(), buffer.size());
    const msgpack::object& o = handle.get();
    ASSERT_EQ(o.type, msgpack::type::MAP);
    ASSERT_EQ(o.via.map.size, 4u);
    const char* names[] = {"r", "g", "b", "a"};
    // Entries are read by position, not looked up by name, because the order r, g, b, a is part of
    // the form.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(o.via.map.ptr[i].key.as<std::string>(), names[i]) << "in that order";
    const auto back = CustomTypeSerializer::Deserialize(&o);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->g, 0.5f);
}

TEST(SharedHelpers, NearlyEqualColourTextAndSeaTiles) {
    // A gap of 0.009 still counts as equal, but one of 0.01 no longer does.
    EXPECT_TRUE(VectorUtil::NearlyEqual({0, 0, 0}, {0.009f, 0, 0}));
    EXPECT_FALSE(VectorUtil::NearlyEqual({0, 0, 0}, {0.01f, 0, 0}));
    EXPECT_EQ(ObjectUtil::ColorToText({1, 0.5f, 0, 1}), "RGBA(1.000, 0.500, 0.000, 1.000)");
    // The extra argument replaces only the decimal point. The separators between the components
    // stay a comma and a space, so 0,500 is one number.
    EXPECT_EQ(ObjectUtil::ColorToText({1, 0.5f, 0, 1}, ','), "RGBA(1,000, 0,500, 0,000, 1,000)");
    // Tile of (-1, 0, -1) relative to the origin.
    EXPECT_EQ(static_cast<int>(std::floor(-1 / SeaGridConstants::SeaTileSize)), -1);
    EXPECT_EQ(SeaGridConstants::SeaTileSize / SeaGridConstants::SeaTileCells, 22.0f);
}

TEST(SceneHelpers, HierarchyWalkRestoreAndReversedMesh) {
    // Starts from an empty scene, so objects left by another test cannot take part.
    Engine::Reset();
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject::Create("a1", a->transform())->SetActive(false);
    GameObject::Create("b", root->transform());
    std::vector<std::string> seen;
    ObjectUtil::ForEachInHierarchy(root, [&](GameObject* go) { seen.push_back(go->name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "b"})) << "depth first, hidden ones too";
    // A null root is allowed and visits nothing; the callback would fail the test if it were
    // called.
    ObjectUtil::ForEachInHierarchy(nullptr, [&](GameObject*) { FAIL(); });

    auto* restore = a->AddComponent<RestoreRotation>();
    restore->Position = {1, 2, 3};
    restore->Rotation = Quaternion::Euler(0, 90, 0);
    // Moves the object away from the saved position, so the check proves that Restore wrote it.
    // The rotation was not set before either, so it too can only come from Restore.
    a->transform()->SetLocalPosition({});
    restore->Restore();
    EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(a->transform()->localRotation(), Quaternion::Euler(0, 90, 0));

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    mesh->SetNormals({Vector3::up, Vector3::up, Vector3::up});
    // Swapping the first two indices, 0,1,2 to 1,0,2, reverses the winding and with it the side
    // that faces outward. The normals have to be negated as well, or the lighting would not match
    // the turned faces.
    mesh->SetTriangles({0, 1, 2});
    GameObject* shell = GameObject::Create("shell");
    // The shell is built inactive and switched on only when the filter has its mesh and
    // ReverseNormals is attached. No method of ReverseNormals is called here, so the component has
    // to do its work through the engine's own calls.
    shell->SetActive(false);
    shell->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    shell->AddComponent<ReverseNormals>();
    shell->SetActive(true);
    const auto& own = shell->GetComponent<MeshFilter>()->mesh();
    EXPECT_EQ(own->normals()[0], Vector3::down);
    EXPECT_EQ(own->GetTriangles(0), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(mesh->normals()[0], Vector3::up) << "the shared mesh is untouched";
    Engine::Reset();
}

}  // namespace
