/*
 * Takes a blueprint from a record to a PNG and back. The record is written as JSON, compressed,
 * and hidden behind a four-byte length in the two low bits of a screenshot's channels. The fixture
 * points the data path at a temporary folder and gathers the texts sent as NewErrorMessage events.
 * WritePicture makes a file straight through the encoder, while the save routine test runs a
 * coroutine and the screenshot recorder over engine frames. Damaged, foreign or badly named input
 * must end in an empty result.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "SaveTestData.h"
#include "app/services/AdsManager.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/events/BlueprintScreenshotEventArgs.h"
#include "core/events/LoadBlueprintArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/util/StringCompressor.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "saves/BlueprintPicture.h"
#include "saves/BlueprintScreenshotRecorder.h"
#include "saves/SaveJson.h"
#include "saves/SaveManager.h"

namespace fs = std::filesystem;

namespace {

BlueprintSave SampleBlueprint() {
    BlueprintSave save;
    save.DynamicRoots = SmallLevelSave().DynamicRoots;
    save.Author = "Ada";
    save.Description = "a cart, \"small\"";
    save.PointOfViewPosition = {1.5f, 2.0f, -3.25f};
    save.PointOfViewRotation = {0, 0.38268343f, 0, 0.9238795f};
    return save;
}

// The generator starts from the same seed on each call, so two shots of one size are equal pixel
// for pixel. The read-back test relies on this when it makes its screenshot a second time for the
// comparison.
std::shared_ptr<Texture2D> NoiseShot(int w, int h) {
    auto shot = std::make_shared<Texture2D>(w, h, false);
    std::mt19937 rng(7);
    std::vector<Color32> px(size_t(w) * h);
    for (Color32& p : px) p = Color32(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255);
    shot->SetPixels32(px);
    return shot;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

class BlueprintTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Engine::Reset();
        dir_ = MakeTempDir("blueprints");
        Application::SetPersistentDataPath(dir_);
        // The listener captures the fixture, so TearDown drops this subscription before anything
        // else. Event arguments of another type are passed over.
        errors_ = EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (auto* s = e.As<StringEventArgs>()) messages_.push_back(s->Text);
        });
    }
    void TearDown() override {
        errors_.Reset();
        Engine::Reset();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }
    // Puts a blueprint on disk without the save routine or any engine frame. The name must be one
    // that GetBlueprintPath accepts, since its result is dereferenced directly. The folder is
    // created first because an ofstream makes no directories.
    std::string WritePicture(const BlueprintSave& save, const std::string& name, int w = 96, int h = 64) {
        const auto payload = StringCompressor::Compress(SaveJson::Write(save));
        const auto png = BlueprintScreenshotRecorder::EncodePicture(*NoiseShot(w, h), payload);
        EXPECT_FALSE(png.empty());
        fs::create_directories(SaveManager::BlueprintsFolder());
        const std::string path = *SaveManager::GetBlueprintPath(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return path;
    }

    std::string dir_;
    Subscription errors_;
    std::vector<std::string> messages_;
};

// A pixel holds one byte, and the stored block is the payload plus its four-byte length. 1920 x
// 1080 gives 2073600 pixels: a payload of 2073595 makes 2073599 bytes and stays at scale 1, while
// one byte more would fill the picture exactly and moves to scale 2. Doubling both sides gives
// 8294400 pixels, so 8294395 is the last size that fits, and 0 means that neither scale will do.
TEST(BlueprintPictureTest, ScaleFollowsThePayloadAtFullHd) {
    struct Case {
        size_t payload;
        int scale;
    };
    const Case cases[] = {{0, 1}, {2073595, 1}, {2073596, 2}, {8294395, 2}, {8294396, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(BlueprintPicture::ScaleFor(c.payload, 1920, 1080), c.scale);
    }
}

TEST(BlueprintPictureTest, StoredLengthIsCheckedInSixtyFourBits) {
    std::vector<Color32> pixels(16, Color32(200, 200, 200, 200));
    // Writes only a length, low byte first, into the first four of the sixteen pixels. The others
    // keep the value 200, whose two low bits are 0, so they decode as zero bytes and only the
    // claimed length decides the result.
    const auto withLength = [&](uint32_t n) {
        const uint8_t le[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        std::vector<Color32> p = pixels;
        EXPECT_TRUE(BlueprintPicture::Embed(p, le));
        return BlueprintPicture::Extract(p);
    };
    EXPECT_FALSE(withLength(0xFFFFFFFFu));  // -1
    EXPECT_FALSE(withLength(0x80000000u));  // most negative
    EXPECT_FALSE(withLength(0x7FFFFFFFu));  // + 4 would wrap in 32 bits
    EXPECT_FALSE(withLength(13));           // 17 pixels needed
    // Four length bytes and twelve data bytes use all sixteen pixels. Extract accepts this exact
    // fit, whereas ScaleFor wants at least one pixel to spare.
    ASSERT_TRUE(withLength(12));
    EXPECT_EQ(withLength(12)->size(), 12u);
    EXPECT_FALSE(BlueprintPicture::Extract(std::vector<Color32>(3)));

    // Byte i sits in pixel i, two bits per channel from red up; the upper bits stay.
    std::vector<Color32> one(1, Color32(0xFF, 0x00, 0xA8, 0x54));
    // From the low end the pairs are 00, 11, 01 and 10, for red, green, blue and alpha. So 0xFF
    // becomes 0xFC, 0x00 becomes 0x03, 0xA8 becomes 0xA9 and 0x54 becomes 0x56.
    const uint8_t b[1] = {0b10'01'11'00};
    ASSERT_TRUE(BlueprintPicture::Embed(one, b));
    EXPECT_EQ(one[0], Color32(0xFC, 0x03, 0xA9, 0x56));
    EXPECT_EQ(BlueprintPicture::ByteFromPixel(one[0]), b[0]);
    EXPECT_EQ(SaveManager::ByteFromPixel(one[0]), b[0]);
}

TEST_F(BlueprintTest, PictureReadsBackEqualAndKeepsTheScreenshot) {
    const BlueprintSave save = SampleBlueprint();
    const std::string path = WritePicture(save, "cart");
    const auto read = SaveManager::ReadBlueprintFromImage(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(SaveJson::Write(*read), SaveJson::Write(save));
    EXPECT_EQ(read->Author, "Ada");

    std::string error;
    auto bytes = Files::ReadAllBytes(path, &error);
    const auto picture = BlueprintPicture::DecodePng(*bytes, error);
    ASSERT_TRUE(picture);
    const auto shot = NoiseShot(96, 64)->GetPixels32();
    // These four pixels carry the length. Embedding may change their two low bits, so the mask
    // 0xFC compares just the six bits that must still match the screenshot.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(picture->pixels[i].r & 0xFC, shot[i].r & 0xFC);
        EXPECT_EQ(picture->pixels[i].g & 0xFC, shot[i].g & 0xFC);
        EXPECT_EQ(picture->pixels[i].b & 0xFC, shot[i].b & 0xFC);
        EXPECT_EQ(picture->pixels[i].a & 0xFC, shot[i].a & 0xFC);
    }
    EXPECT_EQ(picture->pixels.back(), shot.back());  // past the block: the plain screenshot
    EXPECT_EQ(Shell("pngcheck -q '" + path + "' > /dev/null"), 0);

    const auto texture = SaveManager::LoadPicture(path);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 96);
    EXPECT_FALSE(SaveManager::LoadPicture(dir_ + "/none.png"));
    EXPECT_FALSE(SaveManager::ReadBlueprintFromImage(dir_ + "/none.png"));
}

// Debian's Python with PIL reads our picture exactly as stored, writes one that reads back here, and
// the variants a re-save makes (alpha dropped, a gamma chunk added) behave as they must.
TEST_F(BlueprintTest, PythonReadsAndWritesThePicture) {
    const BlueprintSave save = SampleBlueprint();
    const std::string ours = WritePicture(save, "ours");
    const std::string folder = SaveManager::BlueprintsFolder();
    const auto payload = StringCompressor::Compress(SaveJson::Write(save));
    const std::string payloadPath = dir_ + "/payload.bin";
    std::ofstream(payloadPath, std::ios::binary).write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
    const std::string script = dir_ + "/check.py";
    // Stored order starts at the bottom left, but PIL counts rows from the top, so the script maps
    // index i to column i % w and row h - 1 - i // w. In its 80 x 60 picture, index 85 is column 5
    // of row 58. A failed assertion ends the script with a nonzero status, which the Shell check
    // below turns into a test failure.
    std::ofstream(script) << R"PY(
import json, struct, sys, zlib
from PIL import Image, PngImagePlugin
ours, payload_path, folder = sys.argv[1:4]
def pixel_order(img):
    w, h = img.size
    px = img.load()
    return [px[i % w, h - 1 - i // w] for i in range(w * h)]
img = Image.open(ours)
assert img.mode == 'RGBA', img.mode
p = pixel_order(img)
byte = lambda q: (q[0] & 3) | (q[1] & 3) << 2 | (q[2] & 3) << 4 | (q[3] & 3) << 6
n = struct.unpack('<i', bytes(byte(q) for q in p[:4]))[0]
data = bytes(byte(q) for q in p[4:4 + n])
text = zlib.decompressobj(16 + zlib.MAX_WBITS).decompress(data).decode('utf-8')
doc = json.loads(text)
assert doc['Author'] == 'Ada', doc['Author']
assert len(doc['DynamicRoots']) >= 1
# A picture PIL writes: grey noise, the payload embedded the same way.
payload = open(payload_path, 'rb').read()
block = struct.pack('<i', len(payload)) + payload
w, h = 80, 60
out = Image.new('RGBA', (w, h))
px = out.load()
for i in range(w * h):
    base = ((i * 37) % 251, (i * 11) % 253, (i * 7) % 255, 255)
    if i < len(block):
        b = block[i]
        base = tuple((c & 0xFC) | ((b >> (2 * k)) & 3) for k, c in enumerate(base))
    px[i % w, h - 1 - i // w] = base
out.save(folder + '/pil_blueprint.png')
info = PngImagePlugin.PngInfo()
info.add(b'gAMA', struct.pack('>I', 100000))
out.save(folder + '/gamma_blueprint.png', pnginfo=info)
out.convert('RGB').save(folder + '/rgb_blueprint.png')
)PY";
    ASSERT_EQ(Shell(std::string(BRICKMOR_PYTHON) + " '" + script + "' '" + ours + "' '" + payloadPath + "' '" + folder + "'"), 0);
    // The gamma chunk must not lead the decoder to adjust channel values, as even a change of one
    // would alter the embedded bits.
    for (const char* name : {"pil", "gamma"}) {
        SCOPED_TRACE(name);
        const auto read = SaveManager::ReadBlueprintFromImage(folder + "/" + name + "_blueprint.png");
        ASSERT_TRUE(read);
        EXPECT_EQ(SaveJson::Write(*read), SaveJson::Write(save));
    }
    // Bits 6 and 7 of each stored byte sit in alpha, so a picture without it cannot give the
    // payload back.
    EXPECT_FALSE(SaveManager::ReadBlueprintFromImage(folder + "/rgb_blueprint.png"));
}

TEST_F(BlueprintTest, NoiseAndNonPicturesReadAsNull) {
    fs::create_directories(SaveManager::BlueprintsFolder());
    const std::string noise = SaveManager::BlueprintsFolder() + "/noise_blueprint.png";
    // This is a valid PNG with random low bits: it decodes as a picture, but what stands in place
    // of the length and payload is no blueprint.
    auto png = NoiseShot(40, 30)->EncodeToPNG();
    std::ofstream(noise, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    EXPECT_FALSE(SaveManager::ReadBlueprintFromImage(noise));
    const std::string text = SaveManager::BlueprintsFolder() + "/text_blueprint.png";
    std::ofstream(text) << "not a picture";
    EXPECT_FALSE(SaveManager::ReadBlueprintFromImage(text));
    // A picture cut short.
    const std::string cut = SaveManager::BlueprintsFolder() + "/cut_blueprint.png";
    const std::string whole = WritePicture(SampleBlueprint(), "whole");
    auto bytes = *Files::ReadAllBytes(whole);
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size() / 2));
    EXPECT_FALSE(SaveManager::ReadBlueprintFromImage(cut));
}

TEST_F(BlueprintTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* bad : {"", ".", "..", "a/b", "..\\up", "/abs"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SaveManager::GetBlueprintPath(bad));
    }
    // The explicit length of 3 keeps the zero byte in the name; built from the bare literal, the
    // string would end after the first letter.
    EXPECT_FALSE(SaveManager::GetBlueprintPath(std::string("a\0b", 3)));
    const auto kept = SaveManager::GetBlueprintPath("My car  v2.");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, SaveManager::BlueprintsFolder() + "/My car  v2._blueprint.png");

    GameObject* host = GameObject::Create("bus");
    host->AddComponent<EventBus>();
    // The bodies and the viewpoint are empty here, so the bad name has to be reported before the
    // routine needs either of them.
    EventBus::Instance()->StartCoroutine(SaveManager::Instance().SaveBlueprint("../escape", "a", "d", {}, {}));
    Engine::Step(0.02f);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], SaveManager::BlueprintNameProblem("../escape"));
    EXPECT_FALSE(messages_[0].empty());
    EXPECT_FALSE(SaveManager::GetBlueprintPath(std::string(300, 'a'))) << "too long for its temporary";
}

TEST_F(BlueprintTest, SaveRoutineHandsThePayloadToTheRecorderAndLeavesTheAfterSaveAction) {
    GameObject* busObject = GameObject::Create("bus");
    busObject->AddComponent<EventBus>();
    // The screen size bounds the payload: 64 x 48 is 3072 pixels, and doubling both sides gives
    // 12288.
    Screen::SetSize(64, 48);
    GameObject* recorderObject = GameObject::Create("recorder");
    auto* recorder = recorderObject->AddComponent<BlueprintScreenshotRecorder>();
    GameObject* canvas = GameObject::Create("Canvas");
    recorder->Canvas = canvas;
    std::vector<std::string> interstitials;
    AdsManager::Reset();
    AdsManager::LastInterstitialTime = -1e9f;  // long since the last advert
    AdsManager::InterstitialPresenter = [&](std::string_view placement) { interstitials.emplace_back(placement); };

    GameObject* machine = GameObject::Create("object");
    auto* body = machine->AddComponent<Rigidbody>();
    machine->AddComponent<Root>();
    machine->transform()->SetPosition({3, 1, 2});
    GameObject* eye = GameObject::Create("eye");
    eye->transform()->SetPosition({0, 2, -5});

    SaveManager& saves = SaveManager::Instance();
    bool actionRan = false;
    // The routine must neither call this action nor clear it; the two checks after the loop tell
    // these cases apart.
    saves.AfterSaveAction = [&](bool) { actionRan = true; };
    // Both rounds use the same name, so the second save replaces the first file: one file is left,
    // but an advert is shown for each save.
    for (int round = 0; round < 2; ++round) {
        std::vector<SaveManager::BodyAndTransform> bodies{{body, machine->transform()}};
        EventBus::Instance()->StartCoroutine(saves.SaveBlueprint("twice", "Ada", "desc", bodies, eye->transform()));
        for (int i = 0; i < 10; ++i) Engine::Step(0.02f);
    }
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_FALSE(actionRan);
    EXPECT_TRUE(saves.AfterSaveAction);
    // The manager outlives this test, while the action refers to a local variable, so it is
    // cleared here.
    saves.AfterSaveAction = nullptr;
    const auto files = SaveManager::ListBlueprintFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(interstitials, (std::vector<std::string>{"savingblueprint", "savingblueprint"}));
    const auto read = SaveManager::ReadBlueprintFromImage(files[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Author, "Ada");
    EXPECT_EQ(read->DynamicRoots.size(), 1u);
    EXPECT_FLOAT_EQ(read->PointOfViewPosition.z, -5.0f);
    EXPECT_FLOAT_EQ(read->DynamicRoots[0].Position.x, 3.0f);
    EXPECT_EQ(Shell("pngcheck -q '" + files[0] + "' > /dev/null"), 0);

    // A payload too large for twice the screen writes nothing and tells the player.
    BlueprintScreenshotEventArgs big;
    big.Name = "big";
    // These 12288 bytes equal the pixel count of the doubled picture, which leaves no room for the
    // four length bytes.
    big.Data.assign(size_t(4) * 64 * 48, 0);
    EventBus::DispatchEvent("CaptureScreenshotOfBlueprint", big);
    for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
    EXPECT_EQ(SaveManager::ListBlueprintFiles().size(), 1u);
    // Comparing the whole list also shows that the two earlier saves reported no error.
    EXPECT_EQ(messages_, (std::vector<std::string>{"Too much data to save"}));
    // The presenter refers to the local list of placements, so the advert state is reset before
    // that list goes away.
    AdsManager::Reset();
}

TEST_F(BlueprintTest, JsonLoadDispatchesTheBlueprintWithTheLoadingPanel) {
    std::vector<LoadBlueprintArgs> seen;
    auto sub = EventBus::AddListener("LoadBlueprint", [&](const EventArgs& e) {
        if (auto* a = e.As<LoadBlueprintArgs>()) seen.push_back(*a);
    });
    EXPECT_TRUE(SaveManager::LoadBlueprintFromJson(SaveJson::Write(SampleBlueprint())));
    // Broken JSON returns false and dispatches nothing, so the two calls leave a single entry in
    // the list.
    EXPECT_FALSE(SaveManager::LoadBlueprintFromJson("{broken"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].ShowLoadingPanel);
    EXPECT_FALSE(seen[0].StopAfterSpawn);
    EXPECT_EQ(seen[0].Blueprint.Author, "Ada");
}

}  // namespace
