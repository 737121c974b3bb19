/*
 * Ties a placed item to its blocks, painters, bearings, connections and decorations, and derives
 * from them a state hash and a data record. GetString gathers the hashed state as text and GetHash
 * caches the result, so ClearCachedHash must follow a change to that state or the old hash is
 * handed out. It also forgets which peers asked for the data, a list that AddActorToList uses to
 * notice repeated requests. GetData copies the parts into a MultiblockData, adding poses,
 * connections and mod details. The lists may hold dead references, which the walks skip.
 */
#include "core/MultiBlock.h"

#include <algorithm>

#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/IExtraSettings.h"
#include "core/IModBlockInfo.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/events/MultiBlockEventArgs.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "core/util/ColorText.h"
#include "core/util/TextHash.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void MultiBlock::Awake() {
    if (GUID.IsEmpty()) GUID = Guid::NewGuid();  // builders that know the identity overwrite it next
    CachedTransform = transform();
}

void MultiBlock::OnEnable() {
    // Index is the position in the list with gaps counted: in [A, null, C], C gets 2. GetData
    // writes a block's Index as BlockIndex, so it relies on this numbering.
    for (size_t i = 0; i < Blocks.size(); ++i) {
        if (::Block* b = Blocks[i].get()) {
            b->MultiBlock = this;
            b->Index = static_cast<int32_t>(i);
        }
    }
    for (size_t i = 0; i < Paintables.size(); ++i) {
        if (Paintable* p = Paintables[i].get()) {
            p->MultiBlock = this;
            p->Index = static_cast<int32_t>(i);
        }
    }
    for (size_t i = 0; i < StandardPainters.size(); ++i) {
        if (StandardPainter* p = StandardPainters[i].get()) {
            p->MultiBlock = this;
            p->Index = static_cast<int32_t>(i);
        }
    }
}

void MultiBlock::OnDestroy() {
    MultiBlockEventArgs args;
    // Listeners get the GUID as text, not a pointer to an item that is going away. DispatchEvent
    // never creates a bus, so teardown does not bring up a new one.
    args.MultiblockGuid = GUID.ToString();
    EventBus::DispatchEvent("UnregisterMultiblock", args);
}

std::string MultiBlock::GetString() const {
    // Order counts for colours and bearings: the same ones in another order give another text. Of
    // the blocks' positions only the first block's enters it.
    std::string text = GUID.ToString();
    if (!Blocks.empty())
        if (const ::Block* first = Blocks.front().get()) text += first->PointInRoot.ToString();
    for (const auto& p : Paintables)
        if (const Paintable* paintable = p.get()) text += ColorText::Rgba(paintable->Color);
    for (const auto& p : StandardPainters)
        if (const StandardPainter* painter = p.get()) text += ColorText::Rgba(painter->Color);
    for (const auto& b : Blocks) {
        const ::Block* block = b.get();
        if (!block) continue;
        for (const Bearing* bearing : block->GetListOfBearings()) {
            text += BlockSideName(bearing->Side);
            if (const Paintable* paint = bearing->GetComponent<Paintable>()) text += ColorText::Rgba(paint->Color);
        }
    }
    // XOR makes the decorations' part independent of their order.
    int32_t decorations = 0;
    // If two parts hash to 5 and 3, both orders give 6. Without decorations the text gets a "0".
    for (const auto& d : Decorations) {
        const ::Decoration* decoration = d.get();
        if (!decoration) continue;
        std::string part = decoration->GUID.ToString();
        if (const Paintable* paint = decoration->Paintable.get()) part += ColorText::Rgba(paint->Color);
        decorations ^= TextHash::Of(part);
    }
    text += std::to_string(decorations);
    text += GetExtraJson();
    return text;
}

int32_t MultiBlock::GetHash() {
    if (!hashDirty_) return cachedHash_;
    hashText_ = GetString();
    cachedHash_ = TextHash::Of(hashText_);
    hashDirty_ = false;
    return cachedHash_;
}

void MultiBlock::ClearCachedHash() {
    hashDirty_ = true;
    ModificationTime = Time::time();
    if (::Root* root = Root.get()) root->ClearCachedHash(this);
    // The recorded requests were for the old state, so each peer's next request counts as a first
    // one.
    ActorsWhichRequestedData.clear();
}

void MultiBlock::AddActorToList(int32_t actor) {
    // Actor 7's first request is only recorded. A second one with no change in between finds it,
    // logs the text of the last GetHash and clears the hash, which also empties the list, so a
    // third request is recorded as a first again.
    if (std::find(ActorsWhichRequestedData.begin(), ActorsWhichRequestedData.end(), actor) ==
        ActorsWhichRequestedData.end()) {
        ActorsWhichRequestedData.push_back(actor);
        return;
    }
    // The same peer asks again although nothing changed: rebuild the hash from scratch.
    Debug::Log("SECOND REQUEST FROM THE ACTOR: old str: " + hashText_);
    ClearCachedHash();
    // This text is built for the log only; the hash stays dirty until GetHash runs.
    Debug::Log("second new str: " + GetString());
}

std::string MultiBlock::GetExtraJson() const {
    const IExtraSettings* settings = nullptr;
    // The interface is not itself a Component, hence the dynamic_cast. The callback returns true
    // at the first match to end the visit, since another component would overwrite the pointer.
    gameObject()->VisitComponents(true, true, [&](Component& c) {
        settings = dynamic_cast<const IExtraSettings*>(&c);
        return settings != nullptr;
    });
    return settings ? settings->GetExtraJson() : std::string();
}

std::vector<::Connection*> MultiBlock::GetConnections() const {
    std::vector<::Connection*> out;
    // The main connection comes first, and GetData keeps this order in ConnectionGuids. Dead
    // references leave no gap, so a position here need not match one in Connections.
    if (::Connection* main = Connection.get()) out.push_back(main);
    for (const auto& c : Connections)
        if (::Connection* other = c.get()) out.push_back(other);
    return out;
}

std::vector<Bearing*> MultiBlock::GetListOfBearings() const {
    std::vector<Bearing*> out;
    for (const auto& b : Blocks)
        if (const ::Block* block = b.get()) {
            const auto list = block->GetListOfBearings();
            out.insert(out.end(), list.begin(), list.end());
        }
    return out;
}

::Decoration* MultiBlock::GetDecoration(std::string_view guidText) const {
    // GUIDs are compared as text, so the argument must be written exactly as ToString writes it.
    for (const auto& d : Decorations)
        if (::Decoration* decoration = d.get())
            if (decoration->GUID.ToString() == guidText) return decoration;
    return nullptr;
}

void MultiBlock::SetRoot(::Root* root) {
    Root = root;
    // Each block holds its own Root, so a change has to go through here or item and blocks
    // disagree. Null clears it on both.
    for (const auto& b : Blocks)
        if (::Block* block = b.get()) block->Root = root;
}

void MultiBlock::SetGrounded(bool grounded) {
    IsGrounded = grounded;
    for (const auto& b : Blocks)
        if (::Block* block = b.get()) block->IsGrounded = grounded;
}

MultiblockData MultiBlock::GetData() const {
    MultiblockData d;
    d.Guid = GUID.ToString();
    d.ItemType = ItemType;
    d.RelativePosition = transform()->localPosition();
    d.RelativeRotation = transform()->localRotation();
    d.Grounded = IsGrounded;
    for (const ::Connection* c : GetConnections()) d.ConnectionGuids.push_back(c->GUID.ToString());
    // The mod fields keep their defaults for other kinds, and when no component implements
    // IModBlockInfo.
    if (IsModKind(ItemType)) {
        const IModBlockInfo* mod = nullptr;
        gameObject()->VisitComponents(true, true, [&](Component& c) {
            mod = dynamic_cast<const IModBlockInfo*>(&c);
            return mod != nullptr;
        });
        if (mod) {
            d.moduuid = mod->ModUuid();
            d.modname = mod->ModBlockName();
            d.modinfo = mod->ModBlockInfo();
        }
    }
    // Both kinds share one list, paintables first: with two live paintables, the first live
    // painter's colour is Colors[2].
    for (const auto& p : Paintables)
        if (const Paintable* paintable = p.get()) d.Colors.push_back(paintable->Color);
    for (const auto& p : StandardPainters)
        if (const StandardPainter* painter = p.get()) d.Colors.push_back(painter->Color);
    for (const auto& b : Blocks) {
        const ::Block* block = b.get();
        if (!block) continue;
        for (const Bearing* bearing : block->GetListOfBearings()) {
            BearingData bd;
            bd.BlockIndex = block->Index;
            bd.Side = bearing->Side;
            bd.Index = bearing->Index();
            bd.RotationWay = block->GetMultiplierBySide(bearing->Side);
            bd.IsNeutral = bearing->IsNeutral;
            bd.IsControlledBySeat = bearing->IsControlledBySeat;
            bd.IsControlledByEngine = bearing->IsControlledByEngine;
            bd.IsControlledByController = bearing->IsControlledByController;
            // The pose is that of the bearing's parent, not of the bearing itself, and the
            // connection is searched for from that parent. Without a parent these fields keep
            // their defaults.
            if (Transform* parent = bearing->transform()->parent()) {
                bd.RelativePosition = parent->localPosition();
                bd.RelativeRotation = parent->localRotation();
                if (const auto* c = parent->gameObject()->GetComponentInChildren<::Connection>(true))
                    bd.Guid = c->GUID.ToString();
            }
            if (const Paintable* paint = bearing->GetComponent<Paintable>()) bd.Color = paint->Color;
            d.Bearings.push_back(std::move(bd));
        }
    }
    // GetString hashes this same text, so a settings change shows in both the hash and the record.
    d.Extra = GetExtraJson();
    for (const auto& dec : Decorations) {
        const ::Decoration* decoration = dec.get();
        if (!decoration) continue;
        DecorationData dd;
        dd.ItemType = decoration->ItemType;
        dd.Guid = decoration->GUID.ToString();
        if (const Paintable* paint = decoration->Paintable.get()) dd.Color = paint->Color;
        dd.RelativePosition = decoration->transform()->localPosition();
        dd.RelativeRotation = decoration->transform()->localRotation();
        d.Decorations.push_back(std::move(dd));
    }
    return d;
}
