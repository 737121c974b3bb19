/*
 * Loads fixture mods and tool archives from disk and checks what reaches the inventory, the mod
 * registry and the scene. Most tests write folders under mods/, call LoadMods and look the blocks
 * up by uuid; the tool tests go through LoadTools and its cache folder. Refusals are checked twice
 * over, by the item that is absent and by the log line that names the reason. The rest covers
 * textures and icons, previews, deletion and how names inside a mod resolve.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/preview/Preview.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "ModScene.h"
#include "mods/LuaScriptHolder.h"
#include "mods/ModJsonReader.h"

namespace {

namespace fs = std::filesystem;

class ModsLoaderTest : public ModScene {};

// Returns the first item with this uuid, or null. The pointer leads into the list, so look the
// item up again after another load into the same list.
const ItemInfo* FindItem(const InventoryItemList& list, const std::string& uuid) {
    for (const ItemInfo& i : list.Items())
        if (i.ItemData == uuid) return &i;
    return nullptr;
}

TEST_F(ModsLoaderTest, RegistersBlocksWithCreditAndKind) {
    // The second block spells its member names in capitals and must still be read. Only the value
    // of "collider" differs in case, and that alone changes the kind.
    WriteMod("alpha", R"([{"uuid": "w1", "name": "Wheel", "collider": "wheel", "icon": "i.png"},
                          {"UUID": "w2", "NAME": "Big Wheel", "collider": "Wheel"}])");
    ModsLoader::LoadMods(inventory_, false);
    const ItemInfo* w1 = FindItem(inventory_, "w1");
    const ItemInfo* w2 = FindItem(inventory_, "w2");
    ASSERT_TRUE(w1 && w2);
    EXPECT_EQ(w1->ItemType, ItemType::WheelModBlock) << "\"wheel\" gives 87";
    EXPECT_EQ(int(w1->ItemType), 87);
    EXPECT_EQ(w2->ItemType, ItemType::SimpleModBlock) << "\"Wheel\" gives 86: values keep their case";
    EXPECT_EQ(w1->Credit, "MOD: Test Mod version: 1.2");
    EXPECT_TRUE(w1->IsMod);
    // No i.png is ever written: the item gets the path at load time, whether or not the picture
    // exists.
    EXPECT_EQ(w1->Icon, (modsFolder() / "alpha" / "i.png").string());
    // The registry is asked by block uuid and answers with the mod that holds the block.
    ASSERT_TRUE(registry().GetModInfo("w2"));
    EXPECT_EQ(registry().GetModInfo("w2")->_dirname, "alpha");
    EXPECT_EQ(w2->Title, "Big Wheel");
}

TEST_F(ModsLoaderTest, SkipsWhatIsNotAModAndGoesOn) {
    fs::create_directories(modsFolder() / "empty");
    // This file is well formed, so only the folder's name can keep the block out.
    Write(modsFolder() / "tools" / "info.json", R"({"simpleblocks": [{"uuid": "tool-block"}]})");
    Write(modsFolder() / "broken" / "info.json", "{ not json");
    // Valid JSON with a number where a text is expected; the type error must cost this mod only.
    Write(modsFolder() / "nulls" / "info.json", R"({"simpleblocks": [{"uuid": 5}]})");
    WriteMod("zeta", R"([{"uuid": "z1", "name": "Z"}])");
    ModsLoader::LoadMods(inventory_, false);
    EXPECT_EQ(LogCount("no info.json found in " + (modsFolder() / "empty" / "info.json").string()), 1);
    EXPECT_FALSE(FindItem(inventory_, "tool-block")) << "\"tools\" is never a mod";
    EXPECT_EQ(LogCount("mod broken skipped"), 1);
    EXPECT_EQ(LogCount("mod nulls skipped"), 1);
    EXPECT_TRUE(FindItem(inventory_, "z1")) << "a later mod still loads";
}

// Builds a JSON list of minimal blocks: Blocks(2, "b") gives [{"uuid": "b0"}, {"uuid": "b1"}], and
// a count of 0 gives [].
std::string Blocks(int count, const std::string& prefix) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += (i ? ", {\"uuid\": \"" : "{\"uuid\": \"") + prefix + std::to_string(i) + "\"}";
    return list + "]";
}

TEST_F(ModsLoaderTest, AModIsOneSharedRecordAndItsSizeIsBounded) {
    // A copy of the whole mod per block made the memory grow with the square of its block count.
    WriteMod("many", Blocks(int(kMaxModBlocks), "b"));
    // One block over the limit refuses the whole mod instead of cutting the list, so even t0 must
    // be absent.
    WriteMod("toomany", Blocks(int(kMaxModBlocks) + 1, "t"));
    {
        std::string points = "[{\"uuid\": \"p\", \"connections\": [";
        // The loop runs up to and including the limit, which makes one connection too many.
        for (size_t i = 0; i <= kMaxBlockConnections; ++i) points += i ? ", {}" : "{}";
        WriteMod("points", points + "]}]");
    }
    // Refused by its size, before a byte is read: a sparse file costs nothing to make.
    Write(modsFolder() / "huge" / "info.json", "{\"simpleblocks\": []}");
    // 200 << 20 is 209715200 bytes, or 200 MB, well over the 4 MB named in the log line.
    fs::resize_file(modsFolder() / "huge" / "info.json", std::uintmax_t{200} << 20);
    ModsLoader::LoadMods(inventory_, false);
    ASSERT_TRUE(registry().GetModInfo("b0") && registry().GetModInfo("b999"));
    // Both lookups must yield the same record, not two equal copies. The name b999 needs
    // kMaxModBlocks to be at least 1000.
    EXPECT_EQ(registry().GetModInfo("b0"), registry().GetModInfo("b999"));
    EXPECT_EQ(registry().GetModInfo("b0")->simpleblocks.size(), kMaxModBlocks);
    EXPECT_FALSE(FindItem(inventory_, "t0"));
    // The log counts are checked before the second LoadMods below, which walks the same folders
    // and writes to the same log.
    EXPECT_EQ(LogCount("mod toomany skipped"), 1);
    EXPECT_FALSE(FindItem(inventory_, "p"));
    EXPECT_EQ(LogCount("mod points skipped"), 1);
    EXPECT_EQ(LogCount("mod huge skipped: info.json unreadable: larger than 4 MB"), 1);

    // A placed scripted block keeps the mod's own fields, not its block list.
    WriteMod("scripted", "[{\"uuid\": \"s\", \"script\": \"s.lua\"}, {\"uuid\": \"s2\"}]");
    Write(modsFolder() / "scripted" / "s.lua", "x = 1");
    ModsLoader::LoadMods(inventory_, false);
    SimpleModBlock* block = Place("s");
    ASSERT_TRUE(block);
    const auto* holder = block->GetComponent<LuaScriptHolder>();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->ModInfo._dirname, "scripted");
    EXPECT_EQ(holder->ModInfo.name, "Test Mod");
    EXPECT_TRUE(holder->ModInfo.simpleblocks.empty());
}

TEST_F(ModsLoaderTest, OnlineSkipsScriptedBlocksAndThoseWithConnections) {
    WriteMod("net", R"([{"uuid": "plain"}, {"uuid": "scripted", "script": "s.lua"},
                        {"uuid": "empty-points", "connections": []}, {"uuid": "null-points", "connections": null}])");
    // The second argument turns on the online rules; the same folder is loaded with it off further
    // down.
    ModsLoader::LoadMods(inventory_, true);
    EXPECT_TRUE(FindItem(inventory_, "plain"));
    EXPECT_FALSE(FindItem(inventory_, "scripted"));
    EXPECT_FALSE(FindItem(inventory_, "empty-points")) << "[] differs from absent";
    EXPECT_FALSE(FindItem(inventory_, "null-points"));
    // A separate list, so the items found in it can come only from the offline load.
    InventoryItemList offline;
    ModsLoader::LoadMods(offline, false);
    EXPECT_TRUE(FindItem(offline, "scripted") && FindItem(offline, "empty-points"));
}

TEST_F(ModsLoaderTest, IconsAndTexturesFallBack) {
    const auto png = [](int w, int h) {
        Texture2D t(w, h);
        t.Fill(Color32(255, 0, 0, 255));
        return t.EncodeToPNG();
    };
    // At 256 by 64 this picture is too wide for an icon and becomes 128 by 128, so its proportions
    // are not kept. The other one, at 128 by 64, already fits and stays as it is.
    WriteBytes(modsFolder() / "m" / "wide.png", png(256, 64));
    WriteBytes(modsFolder() / "m" / "small.png", png(128, 64));
    Write(modsFolder() / "m" / "broken.png", "not a picture");
    const auto path = [&](const char* f) { return (modsFolder() / "m" / f).string(); };
    const auto wide = registry().LoadTexture(path("wide.png"), true);
    EXPECT_EQ(wide->width(), 128);
    EXPECT_EQ(wide->height(), 128);
    EXPECT_EQ(wide->GetPixel32(5, 5), Color32(255, 0, 0, 255));
    const auto small = registry().LoadTexture(path("small.png"), true);
    EXPECT_EQ(small->width(), 128);
    EXPECT_EQ(small->height(), 64);
    // The cache goes by path and not by the icon flag: asking again with false returns the very
    // same texture.
    EXPECT_EQ(registry().LoadTexture(path("small.png"), false), small) << "one cache for all";
    // The two fallbacks differ: a failed sprite uses the built-in Items/missing texture, a failed
    // plain texture is a single blue pixel.
    const auto badIcon = registry().LoadSprite(path("broken.png"));
    ASSERT_TRUE(badIcon);
    EXPECT_EQ(badIcon->texture()->name(), "Items/missing");
    const auto badTexture = registry().LoadTexture(path("missing.png"), false);
    EXPECT_EQ(badTexture->width(), 1);
    EXPECT_EQ(badTexture->GetPixel32(0, 0), Color32(0, 0, 255, 255));
    // One line for the unreadable picture and one for the file that does not exist; the good
    // pictures add none.
    EXPECT_EQ(LogCount("Load Texture Exception: "), 2);
}

// A shrunk icon samples the corners of its pixels, rows from the bottom: over columns lit in the
// pattern dark, lit, lit, dark, a corner falls between two alike columns and a centre between two
// unlike ones, so corners give pure dark and lit columns where centres would give grey.
TEST_F(ModsLoaderTest, IconsShrinkBySamplingTheCornersOfTheirPixels) {
    Texture2D source(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The columns repeat dark, lit, lit, dark. Icon column 1 has its corner at source
            // position 2, between columns 1 and 2, both lit, so it is 1. Icon column 2 has it at
            // 4, between columns 3 and 4, both dark, so it is 0. The centre of icon column 1 would
            // lie at 3, between lit and dark, and give 0.5.
            const float lit = (x % 4 == 1 || x % 4 == 2) ? 1.0f : 0.0f;
            source.SetPixel(x, y, Color(lit, lit, y < 128 ? 1.0f : 0.0f, 1));
        }
    const auto icon = ModBlocksManager::ResizeTexture(source, 128, 128);
    ASSERT_EQ(icon->width(), 128);
    // One row from each half, both well away from the border at 64, so a picture turned upside
    // down would fail on blue.
    for (const int row : {10, 100}) {
        SCOPED_TRACE("row " + std::to_string(row));
        const float blue = row < 64 ? 1.0f : 0.0f;  // the source's lower half is blue
        for (int x = 0; x < 128; ++x) {
            const Color c = icon->GetPixel(x, row);
            const float lit = x % 2 == 1 ? 1.0f : 0.0f;
            ASSERT_NEAR(c.r, lit, 1e-4f) << "column " << x;
            ASSERT_NEAR(c.b, blue, 1e-4f) << "column " << x;
        }
    }
}

TEST_F(ModsLoaderTest, ToolArchiveUnpacksThroughATemporaryFolder) {
    ItemInfo hammer;
    hammer.Title = "Hammer";
    GameObject* defaultModel = GameObject::Create("DefaultHammer");
    GameObject* hand = GameObject::Create("Hand");
    // The hammer archive is complete; the gravity archive holds only an entry whose name climbs
    // out of the folder.
    const std::string script = R"(
import sys, zipfile
root = sys.argv[1]
z = zipfile.ZipFile(root + '/mods/tools/hammertool.zip', 'w')
z.writestr('tool.json', '{"mesh": "h.obj", "name": "", "author": "Bo", "version": "3", "scale": 2}')
z.writestr('h.obj', 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n')
z.close()
z = zipfile.ZipFile(root + '/mods/tools/gravitytool.zip', 'w')
z.writestr('../evil.txt', 'x')
z.close()
)";
    // Python's zipfile does not create missing folders, so this comes before the script.
    fs::create_directories(modsFolder() / "tools");
    ASSERT_EQ(Python(script, root()), 0);
    ModsLoader::ToolSlot slot{defaultModel, hand->transform(), &hammer};
    ItemInfo gravity;
    // The slots are in the order connection, hammer, gravity. The connection slot is left empty,
    // and the gravity slot has an item but no models, which is enough as its archive is refused.
    ModsLoader::LoadTools({}, slot, {nullptr, nullptr, &gravity});
    EXPECT_TRUE(fs::is_regular_file(ModFiles::ToolsCacheFolder() / "hammertool" / "tool.json"));
    EXPECT_EQ(hammer.Title, "Hammer") << "empty name keeps the built-in one";
    EXPECT_EQ(hammer.Credit, "by Bo ver: 3");
    // The tool.json names no link, so the credit link must be empty.
    EXPECT_EQ(hammer.CreditLink, "");
    // The built-in model is hidden, not destroyed, and the mod's model hangs under the hand with
    // scale 2 on each axis.
    EXPECT_FALSE(defaultModel->activeSelf());
    ASSERT_EQ(hand->transform()->childCount(), 1);
    EXPECT_EQ(hand->transform()->GetChild(0)->localScale(), Vector3(2, 2, 2));
    // The refused archive leaves no folder behind, so a fixed archive is unpacked next time.
    EXPECT_FALSE(fs::exists(ModFiles::ToolsCacheFolder() / "gravitytool"));
    EXPECT_FALSE(fs::exists(modsFolder() / "tools" / "evil.txt"));
    // Unpacking works in a folder with ".unpack-" in its name; neither the finished nor the
    // refused archive may leave one.
    for (const auto& e : fs::directory_iterator(ModFiles::ToolsCacheFolder()))
        EXPECT_EQ(e.path().filename().string().find(".unpack-"), std::string::npos) << e.path();
    EXPECT_EQ(LogCount("decompress: 0"), 1);
}

TEST_F(ModsLoaderTest, InstalledAndDeleteTakeOnlyPlainNames) {
    WriteMod("keep", "[]");
    // Seen from the mods folder, "../outside" is a real folder. A false answer for it must
    // therefore come from the name, not from nothing being there.
    Write(root() / "outside" / "precious.txt", "x");
    for (const char* bad : {"..", "../outside", "/tmp", "", ".", "a/b", "tools"}) {
        EXPECT_FALSE(ModsLoader::IsModInstalled(bad)) << bad;
        EXPECT_FALSE(ModsLoader::DeleteMod(bad)) << bad;
    }
    EXPECT_TRUE(fs::exists(root() / "outside" / "precious.txt"));
    // A mod folder that is a link: the link goes, never what it points at.
    fs::create_directory_symlink(root() / "outside", modsFolder() / "linked");
    // A linked folder has a plain name, so deletion is allowed, and precious.txt behind the link
    // must survive it.
    EXPECT_TRUE(ModsLoader::DeleteMod("linked"));
    EXPECT_TRUE(fs::exists(root() / "outside" / "precious.txt"));
    EXPECT_TRUE(ModsLoader::IsModInstalled("keep"));
    EXPECT_TRUE(ModsLoader::DeleteMod("keep"));
    // The same call gave true just before the deletion, so the answer follows what is on disk.
    EXPECT_FALSE(ModsLoader::IsModInstalled("keep"));
}

}  // namespace

namespace {

// The first GetPreview builds a model under the preview's Models transform, and a second call for
// the same uuid must return that same object. An unknown or empty uuid gives null and not a
// placeholder.
TEST_F(ModsLoaderTest, PreviewsAreMadeOncePerKind) {
    WriteMod("prev", R"([{"uuid": "pv", "mesh": "cube.obj", "scale": 1}])");
    ModsLoader::LoadMods(inventory_, false);
    GameObject* previewObject = GameObject::Create("SimpleModBlockPreview");
    auto* preview = previewObject->AddComponent<Preview>();
    // GetPreview hangs its model under this transform, so the preview needs one before the first
    // call.
    preview->Models = GameObject::Create("Models", previewObject->transform())->transform();
    GameObject* first = registry().GetPreview("pv", *previewObject);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->parent(), preview->Models.get());
    // An ASSERT, because the next line takes element 0.
    ASSERT_FALSE(preview->Renderers.empty());
    EXPECT_EQ(preview->Renderers[0].get()->sharedMaterials()[0], registry().PreviewMaterial);
    EXPECT_EQ(registry().GetPreview("pv", *previewObject), first);
    EXPECT_FALSE(registry().GetPreview("not-loaded", *previewObject));
    EXPECT_FALSE(registry().GetPreview("", *previewObject));
}

}  // namespace

namespace {

// Unpacked tool folders in the cache: one unreadable "tool.json", one unreadable model, one sound
// whose members are spelt in any case. The broken two are skipped with a line each; the third
// still goes on its tool.
TEST_F(ModsLoaderTest, ABrokenToolIsSkippedAndTheOtherToolsStillLoad) {
    const fs::path cache = ModFiles::ToolsCacheFolder();
    // The folders are written straight into the cache, with no archives in mods/tools, so this
    // covers loading without the unpacking step.
    Write(cache / "hammertool" / "tool.json", "{ not json");
    Write(cache / "gravitytool" / "tool.json", R"({"mesh": "g.obj"})");
    // The "x" stands where a coordinate must be a number, so the model cannot be parsed although
    // tool.json is fine.
    Write(cache / "gravitytool" / "g.obj", "v 1 x 2\n");
    Write(cache / "connectiontool" / "tool.json",
          R"({"MESH": "c.obj", "Name": "Big Linker", "AUTHOR": "Bo", "Version": "V3", "Scale": 2, "ICON": "Icon.PNG"})");
    Write(cache / "connectiontool" / "c.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");

    struct Slot {
        const char* name;
        ItemInfo item;
        GameObject* defaultModel;
        GameObject* hand;
    };
    // The array is in the order LoadTools takes its slots, and the two broken tools surround no
    // good one: the good tool is slot 0.
    Slot slots[3] = {{"connectiontool", {}, GameObject::Create("DefaultLinker"), GameObject::Create("LinkerHand")},
                     {"hammertool", {}, GameObject::Create("DefaultHammer"), GameObject::Create("HammerHand")},
                     {"gravitytool", {}, GameObject::Create("DefaultGravity"), GameObject::Create("GravityHand")}};
    // Gives each item a known title, so that a skipped tool can be seen to have kept it.
    for (Slot& s : slots) s.item.Title = s.name;
    // A ToolSlot points at the item and does not copy it, so s is taken by reference; a copy would
    // leave the results in a temporary.
    const auto slotOf = [](Slot& s) { return ModsLoader::ToolSlot{s.defaultModel, s.hand->transform(), &s.item}; };
    ModsLoader::LoadTools(slotOf(slots[0]), slotOf(slots[1]), slotOf(slots[2]));

    EXPECT_EQ(LogCount("tool mod hammertool skipped: tool.json unreadable"), 1);
    EXPECT_EQ(LogCount("tool mod gravitytool skipped: model unreadable"), 1);
    // A tool whose model fails must be left wholly untouched: title, IsMod, the visible default
    // model and the empty hand. Changing the item before the model is read would break this for
    // gravitytool.
    for (Slot* broken : {&slots[1], &slots[2]}) {
        SCOPED_TRACE(broken->name);
        EXPECT_EQ(broken->item.Title, broken->name) << "a skipped tool keeps the built-in one";
        EXPECT_FALSE(broken->item.IsMod);
        EXPECT_TRUE(broken->defaultModel->activeSelf());
        EXPECT_EQ(broken->hand->transform()->childCount(), 0);
    }
    const Slot& linker = slots[0];
    EXPECT_EQ(linker.item.Title, "Big Linker") << "member names ignore case, values keep it";
    EXPECT_EQ(linker.item.Credit, "by Bo ver: V3");
    // The icon name is joined to the tool's cache folder with its case kept; no such picture is
    // written here.
    EXPECT_EQ(linker.item.Icon, (cache / "connectiontool" / "Icon.PNG").string());
    EXPECT_TRUE(linker.item.IsMod);
    EXPECT_FALSE(linker.defaultModel->activeSelf());
    ASSERT_EQ(linker.hand->transform()->childCount(), 1);
    EXPECT_EQ(linker.hand->transform()->GetChild(0)->localScale(), Vector3(2, 2, 2));
}

// Names inside a mod's folder resolve there; a link inside it counts by where it lands.
TEST_F(ModsLoaderTest, NamesAndLinksResolveOnlyInsideTheModFolder) {
    WriteMod("m", "[]");
    Write(modsFolder() / "m" / "sub" / "in.png", "x");
    Write(root() / "outside" / "secret.png", "x");
    // The folder "mab" begins with the letter of mod "m", so comparing the paths as plain text,
    // without regard to the separator, would wrongly take it as inside.
    Write(modsFolder() / "mab" / "x.png", "x");
    fs::create_symlink(root() / "outside" / "secret.png", modsFolder() / "m" / "out-file.png");
    fs::create_directory_symlink(root() / "outside", modsFolder() / "m" / "out-dir");
    // This link's target lies in the same mod, so links as such are not refused.
    fs::create_symlink(modsFolder() / "m" / "sub" / "in.png", modsFolder() / "m" / "in-link.png");
    struct Case {
        const char* name;
        bool inside;
    };
    // "sub/../cube.obj" would land inside the mod and is still refused: a name with a ".." part
    // does not resolve, wherever it leads. An empty name gives nothing either.
    const Case cases[] = {
        {"cube.obj", true},
        {"sub/in.png", true},
        {"in-link.png", true},
        {"sub/../cube.obj", false},
        {"../outside/secret.png", false},
        {"../mab/x.png", false},
        {"out-file.png", false},
        {"out-dir/secret.png", false},
        {"out-dir", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModFiles::ResolveInMod("m", c.name).has_value(), c.inside) << c.name;
    }
    const std::string absolute = (modsFolder() / "m" / "cube.obj").string();
    EXPECT_FALSE(ModFiles::ResolveInMod("m", absolute)) << "absolute, even inside";
    // A block whose mesh is a link leading out has none: the placeholder shows.
    Write(root() / "outside" / "cube.obj", kCube);
    // The target is a readable cube, so if the mesh is absent it is because of where the link
    // leads, not a bad file.
    fs::create_symlink(root() / "outside" / "cube.obj", modsFolder() / "m" / "linked.obj");
    // Replaces the mod's info.json; the files and links made above stay in the folder.
    WriteMod("m", R"([{"uuid": "linked", "mesh": "linked.obj"}, {"uuid": "own", "mesh": "cube.obj"}])");
    ModsLoader::LoadMods(inventory_, false);
    EXPECT_FALSE(Place("linked")->Mesh.get());
    EXPECT_TRUE(Place("own")->Mesh.get());
    // The inventory icon: a name leading out gives no path, and the missing-picture icon shows.
    struct IconCase {
        std::string icon;
        std::string path;
    };
    // Pairs the name written in info.json with the path the item must carry. An empty path means
    // the name was refused or not given.
    const IconCase icons[] = {
        {"sub/in.png", (modsFolder() / "m" / "sub" / "in.png").string()},
        {"../outside/secret.png", ""},
        {"sub/../../outside/secret.png", ""},
        {"out-file.png", ""},
        {"out-dir/secret.png", ""},
        {(root() / "outside" / "secret.png").string(), ""},
        {"", ""},
    };
    // The blocks are numbered icon0, icon1 and so on, so each row is found again by its index
    // after loading.
    std::string blocks = "[";
    for (size_t i = 0; i < std::size(icons); ++i)
        blocks += std::string(i ? ", " : "") + R"({"uuid": "icon)" + std::to_string(i) + R"(", "icon": ")" +
                  icons[i].icon + "\"}";
    WriteMod("m", blocks + "]");
    ModsLoader::LoadMods(inventory_, false);
    for (size_t i = 0; i < std::size(icons); ++i) {
        const ItemInfo* item = FindItem(inventory_, "icon" + std::to_string(i));
        // A refused icon must not cost the block its place in the inventory.
        ASSERT_TRUE(item) << icons[i].icon;
        EXPECT_EQ(item->Icon, icons[i].path) << icons[i].icon;
        if (icons[i].path.empty()) {
            // An empty path must still give a sprite to draw, so the inventory never has to deal
            // with a missing one.
            EXPECT_EQ(registry().LoadSprite(item->Icon)->texture()->name(), "Items/missing") << icons[i].icon;
        }
    }
}

}  // namespace
