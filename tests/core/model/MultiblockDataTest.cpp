/*
 * Checks how a MultiblockData record is written as MessagePack and read back. One sample record
 * feeds the tests: a C++ round trip, a reading by a separate Python script, a set of damaged
 * inputs and the log text. The Python test also rewrites the bytes with shorter type texts and
 * hands them back to Deserialize. A refused input must give an empty optional and a filled error
 * text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "core/records/MultiblockData.h"

namespace {

// The Python script and the log test repeat values from here as literals, such as x 0.25,
// RotationWay -1 and two colours, so a change here must be made there too.
MultiblockData Sample() {
    MultiblockData d;
    d.Guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    d.ItemType = ItemType::Engine;
    // Quarters are exact in float32, so the script may compare them with ==. A value like 0.1f
    // would come back to Python slightly off.
    d.RelativePosition = {0.25f, 1.75f, -2.25f};
    d.RelativeRotation = Quaternion(0, 0.70710677f, 0, 0.70710677f);
    d.Grounded = true;
    d.ConnectionGuids = {"11111111-2222-3333-4444-555555555555"};
    // The first colour mixes whole numbers with a fraction, which gives the script's float check
    // something to catch: a writer that shortened 1 to an integer would fail there.
    d.Colors = {{1, 0.5f, 0, 1}, {0.1f, 0.2f, 0.3f, 0.4f}};
    BearingData b;
    b.BlockIndex = 2;
    b.Side = BlockSide::Forward;
    b.Index = 3;
    b.RotationWay = -1;
    b.IsNeutral = false;
    b.IsControlledByEngine = true;
    b.RelativePosition = {0, 0, 0.25f};
    b.Guid = "aaaaaaaa-2222-3333-4444-555555555555";
    b.Color = {0.5f, 0.5f, 0.5f, 1};
    d.Bearings = {b};
    d.Extra = "{\"Power\":100}";
    DecorationData dec;
    dec.ItemType = ItemType::CubeTile;
    dec.Guid = "bbbbbbbb-2222-3333-4444-555555555555";
    dec.RelativePosition = {0, 0.26f, 0};
    d.Decorations = {dec};
    return d;
}

}  // namespace

TEST(MultiblockData, RoundTripsThroughMessagePack) {
    const MultiblockData d = Sample();
    const auto bytes = MultiblockData::Serialize(d);
    std::string error;
    const auto back = MultiblockData::Deserialize(bytes, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->Guid, d.Guid);
    EXPECT_EQ(back->ItemType, ItemType::Engine);
    EXPECT_TRUE(back->RelativePosition.ExactlyEquals(d.RelativePosition));
    EXPECT_EQ(back->RelativeRotation.y, d.RelativeRotation.y);
    EXPECT_TRUE(back->Grounded);
    EXPECT_EQ(back->ConnectionGuids, d.ConnectionGuids);
    // ASSERT, not EXPECT, because the next line indexes the list and a short one must end the test
    // first.
    ASSERT_EQ(back->Colors.size(), 2u);
    EXPECT_TRUE(back->Colors[1].ExactlyEquals(d.Colors[1]));
    ASSERT_EQ(back->Bearings.size(), 1u);
    EXPECT_EQ(back->Bearings[0].Side, BlockSide::Forward);
    EXPECT_EQ(back->Bearings[0].RotationWay, -1);
    EXPECT_TRUE(back->Bearings[0].IsControlledByEngine);
    EXPECT_EQ(back->Extra, d.Extra);
    ASSERT_EQ(back->Decorations.size(), 1u);
    EXPECT_EQ(back->Decorations[0].ItemType, ItemType::CubeTile);
}

TEST(MultiblockData, PythonMsgpackReadsOurBytes) {
    // The random suffix keeps runs at the same time from overwriting each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("brickmor-mbdata-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const auto bin = (dir / "m.bin").string();
    const auto script = (dir / "check.py").string();
    {
        const auto bytes = MultiblockData::Serialize(Sample());
        // The unnamed stream dies at the end of the statement, which flushes and closes the file
        // before Python opens it.
        std::ofstream(bin, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        // A failed assert makes Python exit with a non-zero status, which is what the C++ side
        // sees. Python dicts keep insertion order, so comparing the key list also fixes the order
        // in which the fields are written. The last byte check scans the whole record, so the
        // sample must not hold 0xcb in a text or inside a float either.
        std::ofstream(script) << R"PY(
import msgpack, struct, sys
raw = open(sys.argv[1], 'rb').read()
m = msgpack.unpackb(raw, raw=False)
keys = list(m.keys())
assert keys == ['_type', 'Guid', 'ItemType', 'RelativePosition', 'RelativeRotation', 'Grounded',
                'ConnectionGuids', 'moduuid', 'modname', 'modinfo', 'Colors', 'Bearings', 'Extra',
                'Decorations'], keys
assert m['_type'] == 'MultiblockData, BrickmorSandbox', m['_type']
assert m['ItemType'] == 9
assert m['RelativePosition'] == {'x': 0.25, 'y': 1.75, 'z': -2.25}
assert list(m['RelativeRotation'].keys()) == ['x', 'y', 'z', 'w']
assert list(m['Colors'][0].keys()) == ['r', 'g', 'b', 'a']
b = m['Bearings'][0]
assert b['_type'] == 'BearingData, BrickmorSandbox' and b['Side'] == 5 and b['RotationWay'] == -1, b
assert m['Decorations'][0]['ItemType'] == 113
assert m['Decorations'][0]['_type'] == 'DecorationData, BrickmorSandbox'
# Every vector, rotation and colour component is a float, whole numbers included (1.0, 0.0).
def floats(d): return all(type(v) is float for v in d.values())
assert m['Colors'][0]['r'] == 1.0 and type(m['Colors'][0]['r']) is float, m['Colors'][0]
assert type(m['RelativeRotation']['x']) is float, m['RelativeRotation']
for d in [m['RelativePosition'], m['RelativeRotation'], *m['Colors'], b['RelativePosition'], b['Color'],
          m['Decorations'][0]['RelativePosition']]:
    assert floats(d), d
# Floats travel as float32 (0xca), never float64 (0xcb).
assert b'\xca' in raw and b'\xcb' not in raw
print('ok')
)PY";
    }
    const std::string cmd = std::string(BRICKMOR_PYTHON) + " '" + script + "' '" + bin + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);

    // Records of earlier builds name the bare type at every level; they still read.
    const auto bare = (dir / "bare.bin").string();
    const auto rewrite = (dir / "bare.py").string();
    // Cuts each type text at the comma, so "BearingData, BrickmorSandbox" becomes "BearingData".
    // Packing with use_single_float keeps the numbers as float32, so the type texts are the
    // difference under test.
    std::ofstream(rewrite) << R"PY(
import msgpack, sys
m = msgpack.unpackb(open(sys.argv[1], 'rb').read(), raw=False)
def strip(o):
    if isinstance(o, dict):
        if '_type' in o: o['_type'] = o['_type'].split(', ')[0]
        for v in o.values(): strip(v)
    elif isinstance(o, list):
        for v in o: strip(v)
strip(m)
assert m['_type'] == 'MultiblockData' and m['Bearings'][0]['_type'] == 'BearingData'
open(sys.argv[2], 'wb').write(msgpack.packb(m, use_single_float=True))
)PY";
    const std::string strip = std::string(BRICKMOR_PYTHON) + " '" + rewrite + "' '" + bin + "' '" + bare + "'";
    ASSERT_EQ(std::system(strip.c_str()), 0);
    std::ifstream in(bare, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto back = MultiblockData::Deserialize(old, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->Guid, Sample().Guid);
    ASSERT_EQ(back->Bearings.size(), 1u);
    ASSERT_EQ(back->Decorations.size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(MultiblockData, RejectsBadRecordsAtTheEdge) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    std::vector<uint8_t> good = MultiblockData::Serialize(Sample());
    // The map header still promises all entries, so the reader runs out of bytes on the way.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // Wrong type text: "MultiblockData" -> "MultiblockDatX".
    std::vector<uint8_t> wrongType = good;
    // 14 is the length of "MultiblockData", and i + 14 <= size keeps the compared range inside the
    // vector. Changing the last letter, at i + 13, leaves the string's length prefix valid, so the
    // text alone is wrong.
    for (size_t i = 0; i + 14 <= wrongType.size(); ++i)
        if (std::string(wrongType.begin() + static_cast<long>(i), wrongType.begin() + static_cast<long>(i) + 14) == "MultiblockData") {
            wrongType[i + 13] = 'X';
            break;
        }
    // ItemType 9 -> 200 (a positive fixint byte right after the "ItemType" key).
    std::vector<uint8_t> badKind = good;
    // Eight bytes of key plus one value byte make the 9 in the bound. The first match is the
    // record's own key, since the decorations with theirs come last.
    for (size_t i = 0; i + 9 <= badKind.size(); ++i)
        if (std::string(badKind.begin() + static_cast<long>(i), badKind.begin() + static_cast<long>(i) + 8) == "ItemType") {
            // The largest number one positive fixint byte can hold, so nothing after it shifts.
            badKind[i + 8] = 0x7f;  // 127: not a kind
            break;
        }
    // A peer's texts that are not UTF-8 would reach saves and the screen.
    auto withText = [](std::string modname, std::string modinfo) {
        MultiblockData d = Sample();
        d.modname = std::move(modname);
        d.modinfo = std::move(modinfo);
        return MultiblockData::Serialize(d);
    };
    // 0xFF occurs nowhere in UTF-8, 0xC3 opens a two-byte sequence, C0 AF spells "/" in two bytes,
    // and ED A0 80 would be U+D800. 0x93 starts an array of three.
    const Case cases[] = {
        {withText("Lamp\xFF", ""), "a stray byte in modname"},
        {withText("", "cut \xC3"), "a sequence cut short in modinfo"},
        {withText("\xC0\xAF", ""), "an overlong form"},
        {withText("\xED\xA0\x80", ""), "a surrogate"},
        {{}, "no bytes"},
        {truncated, "cut in the middle"},
        {wrongType, "another record's type text"},
        {badKind, "an item kind outside 0..116"},
        {{0x93, 0x01, 0x02, 0x03}, "an array, not a map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        EXPECT_FALSE(MultiblockData::Deserialize(c.bytes, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(MultiblockData::Deserialize(withText("Lamp\xFF", ""), &error));
    EXPECT_EQ(error, "bad text in modname");
    // Two-byte and three-byte characters must pass, so a check that merely refused non-ASCII bytes
    // would fail here.
    const auto accented = MultiblockData::Deserialize(withText("Lampe \xC3\xA0 p\xC3\xA9trole", "\xE2\x82\xAC"));
    ASSERT_TRUE(accented) << "well-formed UTF-8 gets in";
    EXPECT_EQ(accented->modname, "Lampe \xC3\xA0 p\xC3\xA9trole");
}

TEST(MultiblockData, LogText) {
    const std::string text = Sample().ToString();
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(text.rfind("mblock guid 0f8fad5b-d9cb-469f-a165-70867728950e\nitemtype Engine\npos ", 0), 0u);
    EXPECT_NE(text.find("\ncolorlen 2\nconnectionscount 1\nmoduuid \nmodname \nmodinfo "), std::string::npos);
}
