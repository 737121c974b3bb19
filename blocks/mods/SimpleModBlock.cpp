/*
 * Builds a mod-defined block from its registered description: the model with its textures, the
 * script and the connection points. The description and mod are looked up by UUID through
 * ModBlockHooks whenever they are needed, and the block's own non-empty values win over them. Init
 * drives the build: mesh first, then script, then points. Afterwards signals flow from a point's
 * receiver to the script host, and from the script through SetConnectionOutput to the senders kept
 * in senders_.
 */
#include "blocks/mods/SimpleModBlock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "blocks/mods/IModScriptHost.h"
#include "blocks/mods/ModBlockHooks.h"
#include "blocks/mods/ModJson.h"
#include "core/MultiBlock.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "core/templates/ItemTemplates.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace {

constexpr std::string_view kWarningNoScript = "LUA RUNTIME WARNING: can't send message. Mod without script";

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name, as HTML colour text is written.
std::optional<Color> ParseHtmlColor(std::string_view text) {
    // The lower-case copy makes names and hex digits match in either case; nibble below relies on
    // it, as it handles only 0-9 and a-f.
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 22> kNames{{
        {"red", {1, 0, 0, 1}},       {"cyan", {0, 1, 1, 1}},         {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}}, {"purple", {0.502f, 0, 0.502f, 1}},
        {"yellow", {1, 1, 0, 1}},    {"lime", {0, 1, 0, 1}},         {"fuchsia", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},     {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}}, {"black", {0, 0, 0, 1}}, {"orange", {1, 0.647f, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"maroon", {0.502f, 0, 0, 1}}, {"green", {0, 0.502f, 0, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}}, {"navy", {0, 0, 0.502f, 1}}, {"teal", {0, 0.502f, 0.502f, 1}},
        {"magenta", {1, 0, 1, 1}},
    }};
    for (const Named& n : kNames)
        if (s == n.name) return n.color;
    if (s.empty() || s[0] != '#') return std::nullopt;
    const std::string_view hex = std::string_view(s).substr(1);
    for (const char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    // Alpha starts at 1, so the forms without alpha digits come out opaque.
    std::array<float, 4> v{0, 0, 0, 1};
    if (hex.size() == 3 || hex.size() == 4) {
        // Times 17 doubles the digit: in "#f80" the 8 becomes 136, the same as hex 88, and so
        // 0.533.
        for (size_t i = 0; i < hex.size(); ++i) v[i] = float(nibble(hex[i]) * 17) / 255.0f;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            v[i] = float(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1])) / 255.0f;
    } else {
        // Other lengths, such as a lone "#" or five digits, are not a colour.
        return std::nullopt;
    }
    return Color{v[0], v[1], v[2], v[3]};
}

// Calls f on the materials of the renderers found under the model; a null model and empty material
// slots are skipped.
template <class F>
void ForEachMaterial(GameObject* model, F&& f) {
    if (!model) return;
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true))
        for (const auto& m : r->materials())
            if (m) f(*m);
}

// The block's own text wins when it is not empty. A null fallback means the block has no
// description, which gives an empty string.
std::string OrDefault(const std::string& own, const std::string* fallback) {
    if (!own.empty()) return own;
    return fallback ? *fallback : std::string();
}

}  // namespace

// Looked up anew on each call, so it is null until a script host has been attached.
IModScriptHost* SimpleModBlock::ScriptHost() const { return GetComponent<IModScriptHost>(); }

// Null has two causes the callers treat alike: no hook is installed, or the registry does not know
// the UUID.
const SimpleBlockModJson* SimpleModBlock::Description() const {
    return ModBlockHooks::FindBlock ? ModBlockHooks::FindBlock(UUID) : nullptr;
}

const ModInfoJson* SimpleModBlock::Mod() const {
    return ModBlockHooks::FindModInfo ? ModBlockHooks::FindModInfo(UUID) : nullptr;
}

std::string SimpleModBlock::DifTexture() const {
    const auto* d = Description();
    return OrDefault(dif_, d ? &d->dif : nullptr);
}
std::string SimpleModBlock::NorTexture() const {
    const auto* d = Description();
    return OrDefault(nor_, d ? &d->nor : nullptr);
}
std::string SimpleModBlock::MetTexture() const {
    const auto* d = Description();
    return OrDefault(met_, d ? &d->met : nullptr);
}
std::string SimpleModBlock::MeshPath() const {
    const auto* d = Description();
    return OrDefault(mesh_, d ? &d->mesh : nullptr);
}
float SimpleModBlock::MeshScale() const {
    // 0 stands for "no own scale", so a block cannot override its description with a scale of 0.
    if (scale_ != 0) return scale_;
    const auto* d = Description();
    return d ? d->scale : 0.0f;
}

GameObject* SimpleModBlock::PlaceHolder() const {
    Transform* cube = transform()->Find("PlaceHolderCube");
    return cube ? cube->gameObject() : nullptr;
}

// The mesh is applied on every call and before the description is checked, so a block with an
// unknown UUID still shows its placeholder. In that case initialised_ stays false, and a later
// Init can finish the work once the description is there.
void SimpleModBlock::Init() {
    ApplyMesh();
    const SimpleBlockModJson* description = Description();
    if (!description) return;
    // Init may run again (a rebuilt item); points and script are made once.
    if (initialised_) return;
    // Set before the script runs, so an Init reached from its top-level code would not attach it a
    // second time.
    initialised_ = true;
    // Copies: the registry's entries outlive the scene, but a script's top-level code runs below.
    const SimpleBlockModJson block = *description;
    ModName = block.name;
    const ModInfoJson* mod = Mod();
    ModInfo = mod ? mod->name + "\n" + mod->version + " : " + mod->author + "\n" + block.name : std::string();
    // The points are made only after this, so top-level script code finds no senders yet and
    // SetConnectionOutput ignores its calls.
    if (!block.script.empty() && mod && ModBlockHooks::AttachScript) {
        ModBlockHooks::AttachScript(*this, block.script, *mod);
    }
    CreateConnections(block);
}

// Makes one child object per entry, numbered from 1 in list order. That number is the point's
// Index and the one the script host gets with each signal.
void SimpleModBlock::CreateConnections(const SimpleBlockModJson& block) {
    if (!block.connections) return;
    MultiBlock* item = GetComponent<MultiBlock>();
    const ItemType kind = block.IsWheel() ? ItemType::WheelModBlock : ItemType::SimpleModBlock;
    int n = 0;
    for (const ConnectionModJson& entry : *block.connections) {
        ++n;
        GameObject* go = Instantiate(ItemTemplates::kModConnectionPath, transform());
        if (!go) {
            // Ends the whole loop, since the other entries would need the same template.
            Debug::LogError("mod block: no connection point template");
            return;
        }
        go->transform()->SetLocalRotation(Quaternion::identity);
        go->transform()->SetLocalPosition(entry.relativePosition);
        auto* connection = go->GetComponent<Connection>();
        if (!connection) continue;
        // A colour text that cannot be read leaves the template's colour in place.
        if (const auto color = ParseHtmlColor(entry.color)) {
            connection->Color = *color;
            if (auto* renderer = go->GetComponent<MeshRenderer>()) renderer->material()->SetColor(*color);
        }
        connection->LimitIncomingConnections = entry.connectionsLimit;
        connection->MainObject = gameObject();
        connection->Type = kind;
        // "signalReceiverSender" sets both flags. A type that matches none of the three texts sets
        // neither, and the point is still made.
        connection->IsSignalReceiver = entry.type == "signalReceiver" || entry.type == "signalReceiverSender";
        connection->IsSignalSender = entry.type == "signalSender" || entry.type == "signalReceiverSender";
        connection->Index = n;
        if (item) item->Connections.emplace_back(connection);
        if (connection->IsSignalReceiver) {
            auto* receiver = go->GetComponent<MultiSignalReceiver>();
            if (!receiver) receiver = go->AddComponent<MultiSignalReceiver>();
            // The callbacks hold a Ref instead of a bare this and check it on each call, because
            // the receiver stores them and may call them when the block is gone. The host is also
            // fetched per call; without one the signal is dropped.
            Ref<SimpleModBlock> self(this);
            receiver->OnSignalReceived = [self, n](bool value, const Guid& sender) {
                if (SimpleModBlock* b = self.get())
                    if (IModScriptHost* host = b->ScriptHost()) host->OnSignalReceived(value, sender.ToString(), n);
            };
            receiver->OnInputRemoved = [self, n](const Guid& sender) {
                if (SimpleModBlock* b = self.get())
                    if (IModScriptHost* host = b->ScriptHost()) host->OnInputRemoved(sender.ToString(), n);
            };
        }
        SignalSender* sender = nullptr;
        if (connection->IsSignalSender) {
            sender = go->GetComponent<SignalSender>();
            if (!sender) sender = go->AddComponent<SignalSender>();
        }
        // A point that does not send puts an empty entry here. Without it the senders after it
        // would move down by one and SetConnectionOutput would drive the wrong point.
        senders_.emplace_back(sender);
    }
}

// Replaces the model. The old one is destroyed and Mesh emptied first, so when no new model can be
// made the placeholder cube is shown and the other Apply methods find nothing to change.
void SimpleModBlock::ApplyMesh() {
    if (GameObject* old = Mesh.get()) DestroyImmediate(old);
    Mesh = Ref<GameObject>();
    GameObject* model = nullptr;
    const ModInfoJson* mod = Mod();
    if (mod && ModBlockHooks::InstantiateModel) model = ModBlockHooks::InstantiateModel(*mod, MeshPath(), MeshScale());
    GameObject* cube = PlaceHolder();
    if (!model) {
        if (cube) cube->SetActive(true);
        return;
    }
    if (cube) cube->SetActive(false);
    // The hook hands out an inactive copy.
    model->SetActive(true);
    model->transform()->SetParent(transform(), false);
    model->transform()->SetLocalPosition(Vector3::zero);
    model->transform()->SetLocalRotation(Quaternion::identity);
    // Has to come before the calls below, which reach the model through Mesh.
    Mesh = Ref<GameObject>(model);
    ApplyScale();
    ApplyDifTexture();
    ApplyMetTexture();
    ApplyNorTexture();
}

void SimpleModBlock::ApplyScale() {
    // Sets the scale outright instead of multiplying the present one, so repeated calls do not add
    // up: a MeshScale of 2 gives 1.0 each time.
    if (GameObject* model = Mesh.get()) model->transform()->SetLocalScale(Vector3::one * (0.5f * MeshScale()));
}

void SimpleModBlock::ApplyDifTexture() {
    GameObject* model = Mesh.get();
    const ModInfoJson* mod = Mod();
    if (!model || !mod) return;
    std::shared_ptr<Texture2D> texture;
    const std::string file = DifTexture();
    if (!file.empty() && ModBlockHooks::LoadTexture) texture = ModBlockHooks::LoadTexture(*mod, file);
    // A null texture is written too; this clears the previous one when the file name is empty or
    // loading gave nothing.
    ForEachMaterial(model, [&](Material& m) { m.SetMainTexture(texture); });
}

void SimpleModBlock::ApplyNorTexture() {
    GameObject* model = Mesh.get();
    const ModInfoJson* mod = Mod();
    const SimpleBlockModJson* d = Description();
    if (!model || !mod) return;
    std::shared_ptr<Texture2D> texture;
    const std::string file = NorTexture();
    if (!file.empty() && ModBlockHooks::LoadNormTexture) texture = ModBlockHooks::LoadNormTexture(*mod, file);
    // The strength comes from the description alone, with no override on the block; without a
    // description it is 0.
    const float strength = d ? d->normScale : 0.0f;
    ForEachMaterial(model, [&](Material& m) {
        m.SetTexture("_BumpMap", texture);
        m.SetFloat("_BumpScale", strength);
        // The keyword follows the texture in both directions, so a material that had a normal map
        // before does not keep the keyword after losing it.
        if (texture) m.EnableKeyword("_NORMALMAP");
        else m.DisableKeyword("_NORMALMAP");
    });
}

void SimpleModBlock::ApplyMetTexture() {
    GameObject* model = Mesh.get();
    const ModInfoJson* mod = Mod();
    const SimpleBlockModJson* d = Description();
    if (!model || !mod) return;
    std::shared_ptr<Texture2D> texture;
    const std::string file = MetTexture();
    if (!file.empty() && ModBlockHooks::LoadTexture) texture = ModBlockHooks::LoadTexture(*mod, file);
    const float smoothness = d ? d->smoothness : 0.0f;
    ForEachMaterial(model, [&](Material& m) {
        m.SetTexture("_MetallicGlossMap", texture);
        m.SetFloat("_Glossiness", smoothness);
        // With a map the smoothness goes into "_GlossMapScale" as well; without one that value is
        // left as it was and only "_Glossiness" is current.
        if (texture) {
            m.EnableKeyword("_METALLICGLOSSMAP");
            m.SetFloat("_GlossMapScale", smoothness);
        } else {
            m.DisableKeyword("_METALLICGLOSSMAP");
        }
    });
}

// Indexes count from 1, so 1 means senders_[0]. Anything outside the list is ignored; 0 must be
// caught before the subtraction, which would wrap to a huge index. A point without a sender is an
// empty entry and does nothing.
void SimpleModBlock::SetConnectionOutput(bool value, int index) {
    // Scripts call this every frame: the senders are looked up once, when the points are made.
    if (index < 1 || size_t(index) > senders_.size()) return;
    if (SignalSender* sender = senders_[size_t(index) - 1].get()) sender->SetIsOn(value);
}

// Without a script host the message itself is dropped, and a fixed warning goes to the log and to
// the console instead.
void SimpleModBlock::Send(const std::string& message) {
    if (IModScriptHost* host = ScriptHost()) {
        host->Send(message);
        return;
    }
    Debug::Log(kWarningNoScript);
    // The hook only dispatches the line, which is why it is logged separately above.
    if (ModBlockHooks::ConsoleMessage) ModBlockHooks::ConsoleMessage(std::string(kWarningNoScript));
}
