/*
 * Takes the settings of flash lights, signs, speech blocks and shields through their stored and
 * sent forms. The first test writes a machine as save JSON and each item as a packed network
 * record, and has Python scripts read both, so the format is checked by a reader other than the
 * program's own. The second test saves a machine, resets the engine, restores the save into new
 * objects and looks at what the gadgets then show. Serializing and restoring are spread over
 * several steps, so the tests have to keep the simulation running until they finish.
 */
#include "GadgetScene.h"

#include "../PythonCheck.h"
#include "blocks/lights/FlashLights.h"
#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldEffect.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "core/Block.h"
#include "core/records/LevelSave.h"
#include "core/records/MultiblockData.h"
#include "engine/audio/SpeechSynthesizer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "saves/restore/LevelRestorer.h"
#include "saves/RootSerializer.h"
#include "saves/SaveJson.h"
#include "tests/saves/restore/TemplateSaveTrip.h"

// Has no behaviour of its own; it exists because a coroutine needs a component to run on.
class Host final : public Behaviour {};

namespace {

using GadgetRecords = GadgetScene;

// A machine of flash lights, a sign, a speech block and a shield: its level save holds their device
// records, and their network records carry their settings, both read by Python's own readers.
TEST_F(GadgetRecords, LampsSignsSpeechAndShieldsSaveAndSendTheirSettings) {
    Root* root = MakeRoot();
    MultiBlock* lamp = Place(*root, ItemType::FlashLights, {0, 0, 0});
    MultiBlock* sign = Place(*root, ItemType::Sign, {2, 0, 0});
    MultiBlock* speech = Place(*root, ItemType::SpeechBlock, {0, 2, 0});
    MultiBlock* shield = Place(*root, ItemType::Shield, {4, 2, 0});
    ASSERT_TRUE(lamp && sign && speech && shield);
    DeviceOf<FlashLights>(*lamp)->SetColor({1, 0.5f, 0, 1});
    auto* s = DeviceOf<Sign>(*sign);
    s->Text = "Welcome";
    s->TextColor = {0, 0, 0.2f, 1};
    s->Apply();
    auto* b = DeviceOf<SpeechBlock>(*speech);
    // The quotation marks in the text check that it is escaped properly, both in the save and in
    // the network record.
    b->Text = "Hi \"there\"";
    b->BaseFrequency = 180;
    b->Voice = 1;
    DeviceOf<Shield>(*shield)->SetSize(7);

    RootSave saved;
    bool done = false;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    // The callback writes to the two locals above by reference, so they must stay in scope while
    // the coroutine runs. The flag is set after the result has been moved in, so a true flag means
    // the save is complete.
    host->StartCoroutine(RootSerializer::SerializeRootRoutine(*root, [&](RootSave r) {
        saved = std::move(r);
        done = true;
    }));
    // The limit of 20 steps makes a coroutine that does not finish fail the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 20 && !done; ++i) Steps(1);
    ASSERT_TRUE(done);
    const std::string json = SaveJson::Write(saved);
    const std::vector<uint8_t> bytes(json.begin(), json.end());
    // A failed assert in the script gives an exit code other than 0. The script searches the whole
    // tree for the gadget records, so it does not depend on how deeply they are nested. Speech and
    // shield are compared as whole records, which also rules out extra keys; colour parts such as
    // 0.2 get a tolerance, because a float does not hold them exactly.
    EXPECT_EQ(RunPythonOnBytes(bytes, R"(
import json
root = json.loads(data.decode('utf-8'))
def walk(o):
    if isinstance(o, dict):
        yield o
        for v in o.values(): yield from walk(v)
    elif isinstance(o, list):
        for v in o: yield from walk(v)
items = [o for o in walk(root) if 'FlashLights' in o or 'Sign' in o or 'SpeechBlock' in o or 'Shield' in o]
lamp = [o['FlashLights'] for o in items if o.get('FlashLights')][0]
assert abs(lamp['Color']['g'] - 0.5) < 1e-6 and lamp['Color']['r'] == 1, lamp
sign = [o['Sign'] for o in items if o.get('Sign')][0]
assert sign['Text'] == 'Welcome' and abs(sign['TextColor']['b'] - 0.2) < 1e-6 and 'BackColor' in sign, sign
speech = [o['SpeechBlock'] for o in items if o.get('SpeechBlock')][0]
assert speech == {'Text': 'Hi "there"', 'BaseFrequency': 180, 'Voice': 1}, speech
shield = [o['Shield'] for o in items if o.get('Shield')][0]
assert shield == {'Size': 7}, shield
)"),
              0);

    // Pairs each item with the Python line that checks its network settings. The keys are not the
    // same in both forms: a sign's background is BackColor in the save but BackgroundColor here.
    struct Expect {
        MultiBlock* item;
        const char* check;
    } extras[] = {
        {lamp, "assert abs(e['Color']['g'] - 0.5) < 1e-6"},
        {sign, "assert e['Text'] == 'Welcome' and 'TextColor' in e and 'BackgroundColor' in e"},
        {speech, "assert e == {'Text': 'Hi \"there\"', 'BaseFrequency': 180, 'Voice': 1}, e"},
        {shield, "assert e == {'Size': 7}, e"},
    };
    for (const Expect& x : extras) {
        SCOPED_TRACE(ItemTypeName(x.item->ItemType));
        const std::vector<uint8_t> packed = MultiblockData::Serialize(x.item->GetData());
        // The packed record may unpack to a list or a map, so the script takes the values either
        // way. The settings travel inside it as JSON text, found as the first string that starts
        // with a brace and then parsed a second time.
        EXPECT_EQ(RunPythonOnBytes(packed, "import json\nrec = msgpack.unpackb(data, raw=False)\n"
                                           "texts = [v for v in (rec if isinstance(rec, list) else rec.values()) "
                                           "if isinstance(v, str) and v.startswith('{')]\n"
                                           "e = json.loads(texts[0])\n" +
                                               std::string(x.check)),
                  0);
    }
}

}  // namespace

namespace {

using restore_test::DeviceAt;

Root* Ground() { return restore_test::TerrainRoot(); }

MultiBlock* PlaceOn(Root& root, ItemType type, Point at) {
    MultiBlock* item = restore_test::PlaceTemplate(root, type, at);
    // This has to be an EXPECT: an ASSERT returns without a value, which a function returning a
    // pointer does not allow. After a failure the null pointer still goes back to the caller.
    EXPECT_NE(item, nullptr);
    return item;
}

// Saved and restored into fresh instances: the colour shows on the lamp's lights at once and on its
// body when first switched on; sign, speech block and shield come back with their settings.
TEST_F(GadgetRecords, ARestoredMachineGetsItsGadgetSettingsBack) {
    Root* ground = Ground();
    const Color orange{1, 0.5f, 0, 1};
    DeviceOf<FlashLights>(*PlaceOn(*ground, ItemType::FlashLights, {0, 0, 0}))->SetColor(orange);
    auto* sign = DeviceOf<Sign>(*PlaceOn(*ground, ItemType::Sign, {2, 0, 0}));
    sign->Text = "Exit";
    sign->BackgroundColor = Color::red;
    auto* speech = DeviceOf<SpeechBlock>(*PlaceOn(*ground, ItemType::SpeechBlock, {5, 0, 0}));
    speech->Text = "Go";
    speech->BaseFrequency = 300;
    speech->Voice = 1;
    DeviceOf<Shield>(*PlaceOn(*ground, ItemType::Shield, {7, 0, 0}))->SetSize(9);
    Steps(1);

    LevelSave save;
    save.Version = 5;
    ASSERT_TRUE(restore_test::SerializeGround(*ground, save, kStep));

    // The reset ends the scene the save was made from, so the pointers taken above must not be
    // used after it. Devices and templates are registered again before restoring, because the
    // restorer builds new items from them; the save itself is a local and survives.
    Engine::Reset();
    BlockDevices::RegisterAll();
    ItemTemplates::RegisterAll();
    Root* restored = Ground();
    ASSERT_TRUE(restore_test::RestoreLevel(save, *restored, 200, kStep));

    // The new gadgets are looked up by the grid points used when placing the old ones, so these
    // points must match those above.
    auto* lamp = DeviceAt<FlashLights>(*restored, {0, 0, 0});
    auto* newSign = DeviceAt<Sign>(*restored, {2, 0, 0});
    auto* newSpeech = DeviceAt<SpeechBlock>(*restored, {5, 0, 0});
    auto* newShield = DeviceAt<Shield>(*restored, {7, 0, 0});
    ASSERT_TRUE(lamp && newSign && newSpeech && newShield);
    EXPECT_EQ(lamp->Color(), orange);
    EXPECT_EQ(lamp->Lights[0]->GetComponent<Light>()->color, orange) << "on its lights at once";
    lamp->SetIsOn(true);
    EXPECT_EQ(lamp->MeshRenderer->sharedMaterial()->GetColor("_EmissionColor"), orange);
    // From here on the checks look mostly at the parts that show or use a setting, such as the
    // text, the panel material and the synthesizer. A restored field that was not passed on to
    // them would fail.
    EXPECT_EQ(newSign->TextUI->text, "Exit");
    EXPECT_EQ(newSign->BackgroundRenderer->sharedMaterial()->color(), Color::red);
    EXPECT_EQ(newSpeech->Text, "Go");
    EXPECT_EQ(newSpeech->Speech->BaseFrequency, 300);
    // The saved number 1 has to arrive at the synthesizer as its whisper voice, so this covers the
    // conversion as well as the value.
    EXPECT_EQ(newSpeech->Speech->Voicing, SpeechSynthesizer::VoicingSource::Whisper);
    EXPECT_EQ(newShield->Size(), 9);
    // The shield's size is used directly as the scale of its effect on all three axes.
    EXPECT_EQ(newShield->ShieldEffect->transform()->localScale(), Vector3(9, 9, 9));
}

}  // namespace
