#pragma once
// Builds machines for the game's built-in data files (the example level, the starter car) with the
// game's own model and devices, as the placing tools would. Identities are numbered, so the same
// build gives the same text. Tool code only: it stops at the first thing that does not fit.
#include <cstdio>
#include <string>
#include <vector>

#include "blocks/BlockDevices.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/connections/ConnectionsManager.h"
#include "core/MultiblocksManager.h"
#include "core/records/RootSave.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "saves/RootSerializer.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/paint/Paintable.h"
#include "core/templates/ItemTemplates.h"
#include "core/util/Guid.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "player/BlockPlacementTool.h"
#include "saves/restore/DeviceStateRestorer.h"

namespace tools {

using T = ItemType;

class Host final : public Behaviour {};

const Color kRed{0.86f, 0.2f, 0.18f, 1};
const Color kOrange{0.95f, 0.55f, 0.13f, 1};
const Color kYellow{0.98f, 0.84f, 0.2f, 1};
const Color kGreen{0.3f, 0.72f, 0.33f, 1};
const Color kBlue{0.2f, 0.45f, 0.86f, 1};
const Color kPurple{0.55f, 0.3f, 0.75f, 1};
const Color kWhite{0.95f, 0.95f, 0.95f, 1};
const Color kDark{0.18f, 0.18f, 0.2f, 1};
const Color kRainbow[] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple};

class LevelBuilder {
public:
    std::vector<Root*> Dynamic;  // every Root with a body, in making order
    bool Failed = false;

    // Numbered identities: e5a10000-0000-4000-8000-<n>.
    Guid NextGuid() {
        char text[40];
        std::snprintf(text, sizeof text, "e5a10000-0000-4000-8000-%012x", ++guids_);
        return *Guid::Parse(text);
    }

    void Fail(const std::string& why) {
        std::fprintf(stderr, "level builder: %s\n", why.c_str());
        Failed = true;
    }

    // A new item of `type` at `cell` of `root`, registered as the placing tool does.
    MultiBlock* Place(Root& root, T type, Point cell, const Quaternion& rotation = Quaternion::identity) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root.transform());
        MultiBlock* item = go ? go->GetComponent<MultiBlock>() : nullptr;
        if (item == nullptr) {
            Fail("no template for " + std::string(ItemTypeName(type)));
            return nullptr;
        }
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
        go->transform()->SetLocalRotation(rotation);
        Identify(*item);
        item->SetRoot(&root);
        if (root.IsGround() && cell.Y == 0) item->SetGrounded(true);
        if (!root.PutAndRecalculateMass(*item, false)) {
            Fail(std::string(ItemTypeName(type)) + " does not fit at " + cell.ToString());
            return nullptr;
        }
        return item;
    }

    // A bearing on one face of the item's first cell.
    Bearing* AddBearing(MultiBlock& item, BlockSide side, const Color& color = kWhite) {
        Block* block = item.Blocks.empty() ? nullptr : item.Blocks.front().get();
        if (block == nullptr) return nullptr;
        GameObject* go = Instantiate(std::string(ItemTemplates::kBearingPath), block->transform());
        if (go == nullptr) {
            Fail("no bearing template");
            return nullptr;
        }
        const Vector3 out = Block::GetSideDirection(side);
        const bool vertical = side == BlockSide::Up || side == BlockSide::Bottom;
        go->transform()->SetLocalPosition(out * 0.25f);
        go->transform()->SetLocalRotation(Quaternion::LookRotation(out, vertical ? Vector3::forward : Vector3::up));
        block->SetBearing(go);
        if (Paintable* paint = go->GetComponentInChildren<Paintable>(true)) paint->Paint(color);
        for (Connection* c : go->GetComponentsInChildren<Connection>(true)) {
            c->GUID = NextGuid();
            Register(*c);
        }
        Bearing* bearing = go->GetComponentInChildren<Bearing>(true);
        if (bearing == nullptr) Fail("bearing template without its bearing");
        return bearing;
    }

    // An item on a new Root that hangs on the bearing of `item`'s `side`, one cell out.
    MultiBlock* Hang(MultiBlock& base, BlockSide side, T type) {
        Block* block = base.Blocks.empty() ? nullptr : base.Blocks.front().get();
        if (block == nullptr || block->GetBearingBySide(side) == nullptr) {
            Fail("no bearing to hang a " + std::string(ItemTypeName(type)) + " on");
            return nullptr;
        }
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), base.transform()->parent());
        MultiBlock* item = go ? go->GetComponent<MultiBlock>() : nullptr;
        if (item == nullptr) {
            Fail("no template for " + std::string(ItemTypeName(type)));
            return nullptr;
        }
        // Up out of the bearing's face, as the placement tool stands an item on a face: a wheel turns
        // about its up axis, so one hung with the block's own rotation would lie flat beside its axle.
        const Quaternion frame = block->transform()->rotation();
        const Vector3 out = frame * Block::GetSideDirection(side);
        const Vector3 ahead = std::abs(Vector3::Dot(out, frame * Vector3::forward)) > 0.5f ? frame * Vector3::up
                                                                                          : frame * Vector3::forward;
        go->transform()->SetPositionAndRotation(block->transform()->position() + out * 0.5f,
                                                Quaternion::LookRotation(ahead, out));
        Identify(*item);
        std::vector<std::string> points;
        for (Connection* c : item->GetConnections()) points.push_back(c->GUID.ToString());
        const std::string rootGuid = NextGuid().ToString();
        BlockPlacementTool::AttachToBearing(*block, *item, side, false, rootGuid, 0, {}, points);
        Root* root = item->Root.get();
        if (root == nullptr) {
            Fail("the bearing did not take the " + std::string(ItemTypeName(type)));
            return nullptr;
        }
        Keep(*root);
        return item;
    }

    // A Root of its own with a body, standing at a world position.
    Root* FreeRoot(const Vector3& position) {
        GameObject* go = GameObject::Create("object");
        go->transform()->SetPosition(position);
        auto* body = go->AddComponent<Rigidbody>();
        Root* root = go->AddComponent<Root>();
        root->Rigidbody = body;
        root->GUID = NextGuid();
        RootEventArgs args;
        args.Root = root;
        EventBus::DispatchEvent("RegisterRoot", args);
        Keep(*root);
        return root;
    }

    static void Paint(MultiBlock& item, const Color& color) {
        for (const auto& r : item.PaintableRenderers)
            if (Renderer* renderer = r.get()) DeviceStateRestorer::PaintRenderer(*renderer, color, true);
        item.ClearCachedHash();
    }

    void Link(Connection* from, Connection* to, const char* what) {
        ConnectionRules* rules = ConnectionRules::Instance();
        if (from == nullptr || to == nullptr || !rules->CanConnect(*from, *to)) {
            Fail(std::string("cannot link ") + what);
            return;
        }
        rules->Connect(*from, *to);
    }
    static Connection* PointOf(MultiBlock* item) { return item ? item->Connection.get() : nullptr; }
    static Connection* PointOf(Bearing* bearing) {
        if (bearing == nullptr) return nullptr;
        GameObject* top = bearing->RootObject ? bearing->RootObject.get() : bearing->gameObject();
        return top->GetComponentInChildren<Connection>(true);
    }
    static Block* FirstBlock(MultiBlock* item) {
        return item && !item->Blocks.empty() ? item->Blocks.front().get() : nullptr;
    }
    static Point CellOf(MultiBlock* item) {
        const Block* b = FirstBlock(item);
        return b ? b->PointInRoot : Point();
    }

private:
    void Identify(MultiBlock& item) {
        item.GUID = NextGuid();
        for (Connection* c : item.GetConnections()) {
            c->GUID = NextGuid();
            Register(*c);
        }
        MultiBlockRefEventArgs args;
        args.MultiBlock = &item;
        EventBus::DispatchEvent("RegisterMultiblock", args);
    }
    static void Register(Connection& c) {
        ConnectionEventArgs args;
        args.Connection = &c;
        EventBus::DispatchEvent("RegisterConnection", args);
    }
    // Held still while the level is built and read; a loaded level lets them move.
    void Keep(Root& root) {
        if (Rigidbody* body = root.Rigidbody.get()) body->SetIsKinematic(true);
        Dynamic.push_back(&root);
    }

    unsigned guids_ = 0;
};

inline Point P(int x, int y, int z) { return {x, y, z}; }

template <class F>
bool StepUntil(F&& done) {
    for (int i = 0; i < 20000 && !done(); ++i) Engine::Step(0.02f);
    return done();
}

// The game's model on an empty scene: devices, templates, the bus, the item and link registries;
// `rules` serves the links while it lives.
inline void StartModel(ConnectionRules& rules) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    BlockDevices::RegisterAll();
    ItemTemplates::RegisterAll();
    EventBus::Instance();
    GameObject::Create("MultiblocksManager")->AddComponent<MultiblocksManager>();
    GameObject::Create("ConnectionsManager")->AddComponent<ConnectionsManager>();
    ConnectionRules::SetInstance(&rules);
}

inline void StopModel() {
    ConnectionRules::SetInstance(nullptr);
    Engine::Reset();
}

// Reads a Root the way the game saves it, ground or with a body; false when the read never ends.
inline bool ReadRoot(Root& root, bool ground, RootSave& out) {
    static Host* host = nullptr;
    if (host == nullptr) host = GameObject::Create("host")->AddComponent<Host>();
    bool done = false;
    auto keep = [&](RootSave r) {
        out = std::move(r);
        done = true;
    };
    if (ground) host->StartCoroutine(RootSerializer::SerializeRootRoutine(root, keep));
    else host->StartCoroutine(RootSerializer::DynamicRootRoutine(root, keep));
    return StepUntil([&] { return done; });
}

inline bool ReadDynamicRoots(const std::vector<Root*>& roots, std::vector<RootSave>& out) {
    for (Root* root : roots)
        if (!ReadRoot(*root, false, out.emplace_back())) return false;
    return true;
}

// Writes the data file; false (said on stderr) when it cannot.
inline bool WriteDataFile(const std::string& path, const std::string& text) {
    std::string error;
    if (!Files::WriteAllTextAtomic(path, text, TextBom::Without, &error)) {
        std::fprintf(stderr, "level builder: %s\n", error.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

}  // namespace tools
