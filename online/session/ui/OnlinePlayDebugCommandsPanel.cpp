/*
 * Fills a panel with command buttons that act on whatever the player is looking at. Init wraps a
 * member function in each button; a click runs it and then hides the panel, and OnDisable destroys
 * the buttons so that the next enabling builds a fresh set without duplicates. The commands find
 * their target through PickBlock, and the two resets go on from the block to its Root. Reports and
 * refusals come back as chat lines raised locally.
 */
#include "online/session/ui/OnlinePlayDebugCommandsPanel.h"

#include "app/services/TransformUtil.h"
#include "blocks/shield/ShieldEffect.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/bearings/Bearing.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/connections/Connection.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/ui/CommandButtons.h"

namespace {

// A line for the local player only.
void Say(const char* nickname, const std::string& text) {
    // Raises the event for a received line instead of the one for sending, so the chat windows
    // show the text without a trip through the room.
    ChatMessageArgs args;
    args.Nickname = nickname;
    args.Message = text;
    EventBus::DispatchEvent("OnlinePlayMessageReceived", args);
}

std::string Bool(bool b) { return b ? "True" : "False"; }

// Null when the Root has no OnlinePlayRoot or there is no groups manager, so callers check the
// result.
OnlineRootGroup* GroupOf(Root& root) {
    const auto* online = root.gameObject()->GetComponent<OnlinePlayRoot>();
    GroupsManager* groups = GroupsManager::Instance();
    return online && groups ? groups->GetGroup(online->GroupId) : nullptr;
}

}  // namespace

void OnlinePlayDebugCommandsPanel::OnEnable() {
    // Without a point of view of its own, the panel looks through the main camera.
    if (!PointOfView)
        if (Camera* camera = Camera::main()) PointOfView = Ref<Transform>(camera->transform());
    Init();
}

void OnlinePlayDebugCommandsPanel::OnDisable() { TransformUtil::DestroyChildren(Content.get()); }

void OnlinePlayDebugCommandsPanel::Init() {
    // The buttons hold this reference instead of a bare this, so a click that comes after the
    // panel is destroyed finds null and does nothing.
    Ref<OnlinePlayDebugCommandsPanel> self(this);
    const auto command = [self](void (OnlinePlayDebugCommandsPanel::*run)()) {
        return [self, run] {
            OnlinePlayDebugCommandsPanel* panel = self.get();
            if (panel == nullptr) return;
            (panel->*run)();
            // The panel is looked up again because the command may have destroyed it. Hiding comes
            // last because it leads to OnDisable, which destroys the buttons, the clicked one
            // among them.
            if (OnlinePlayDebugCommandsPanel* still = self.get()) still->gameObject()->SetActive(false);
        };
    };
    GameObject* tmpl = CommandTemplate.get();
    Transform* content = Content.get();
    CommandButtons::Add(tmpl, content, "Get Info About the block", command(&OnlinePlayDebugCommandsPanel::GetInfo));
    CommandButtons::Add(tmpl, content, "Reset is busy", command(&OnlinePlayDebugCommandsPanel::ResetIsBusy));
    CommandButtons::Add(tmpl, content, "Reset Loading Effect",
                        command(&OnlinePlayDebugCommandsPanel::ResetLoadingEffect));
}

// Casts a ray from the point of view and turns the object it hits into a MultiBlock, trying
// shield, bearing, block part and decoration in that order. Null covers a missing point of view, a
// miss, a shield, an unknown object and a part whose owner is gone.
MultiBlock* OnlinePlayDebugCommandsPanel::PickBlock() const {
    const Transform* eye = PointOfView.get();
    if (eye == nullptr) return nullptr;
    RaycastHit hit;
    // Objects on layers outside this list are neither picked nor in the way of the ray.
    const int mask = LayerMask::GetMask({"Default", "Bearing", "PaintTrigger", "Shield", "NoCollision"});
    if (!Physics::Raycast(eye->position(), eye->forward(), hit, kPickDistance, mask)) return nullptr;
    GameObject* go = hit.gameObject();
    if (go == nullptr) return nullptr;
    // The bubble carries its item's proxy like every part, so it is told apart first.
    if (auto* shield = go->GetComponent<ShieldEffect>()) {
        // A shield shows a hit at that point and yields no block, so GetInfo then ends silently
        // and the resets answer "mb or mb.root is null".
        shield->PlayHit(hit.point, 1.0f);
        return nullptr;
    }
    if (auto* bearing = go->GetComponent<Bearing>()) {
        // A bearing is tied to a single Block, so the MultiBlock is reached through that parent.
        Block* parent = bearing->ParentBlock.get();
        return parent ? parent->MultiBlock.get() : nullptr;
    }
    if (::MultiBlock* item = MultiBlockProxy::ItemOf(go)) return item;
    if (auto* proxy = go->GetComponent<DecorationProxy>()) {
        Decoration* decoration = proxy->Decoration.get();
        return decoration ? decoration->MultiBlock.get() : nullptr;
    }
    // Reached when the object has none of the components tried above; its name is logged to tell
    // what was in the way.
    Debug::Log("what? " + go->name());
    return nullptr;
}

// Sets the computed hash beside the received one for the block, its chunk, its Root and its group,
// so a difference can be narrowed down to a level. Where a chunk, online component or group is
// missing, the label stays with an empty value, which keeps the layout the same; null entries in
// the lists are skipped.
std::string OnlinePlayDebugCommandsPanel::Report(MultiBlock& block) {
    std::string r;
    const auto line = [&r](const std::string& start, const std::string& value) { r += start + value + "\n"; };
    line("mb guid: ", block.GUID.ToString());
    line("mb hash: ", std::to_string(block.GetHash()));
    line("mb received hash: ", std::to_string(block.ReceivedHash));
    Root* root = block.Root.get();
    RootChunkMap* chunks = root ? root->MeshCombiner.get() : nullptr;
    // Worked out from the block alone, so the address is printed even when there is no Root or no
    // chunk to look up.
    const Point address = RootChunkMap::AddressOf(block);
    RootChunkMesh* chunk = chunks ? chunks->GetChunkByAddress(address.X, address.Y, address.Z) : nullptr;
    line("chunk address: ", "(" + std::to_string(address.X) + ", " + std::to_string(address.Y) + ", " +
                                std::to_string(address.Z) + ")");
    line("chunk hash: ", chunk ? std::to_string(chunk->GetChunkHash()) : "");
    line("chunk received hash: ", chunk ? std::to_string(chunk->ReceivedHash) : "");
    // Everything below goes through the Root, so a block without one gets a report that stops
    // after the chunk lines.
    if (root == nullptr) return r;
    const auto* online = root->gameObject()->GetComponent<OnlinePlayRoot>();
    OnlineRootGroup* group = GroupOf(*root);
    line("root guid: ", root->GUID.ToString());
    line("root hash: ", std::to_string(root->GetHash()));
    line("root received hash: ", online ? std::to_string(online->ReceivedHash) : "");
    line("root is busy: ", Bool(root->IsBusy()));
    line("root not synced effect: ", Bool(chunks && chunks->NotSynced));
    line("joint hash: ", std::to_string(root->GetJointHash()));
    line("group hash: ", group ? std::to_string(group->ComputeHash()) : "");
    line("group received hash: ", group ? std::to_string(group->MasterHash) : "");
    line("group hashString: ", group ? group->HashText : "");
    line("connections: ", "");
    for (const Connection* c : block.GetConnections())
        if (c) line("con guid: ", c->GUID.ToString());
    line("root bearings: ", "");
    for (const Ref<Bearing>& b : root->Bearings)
        if (b) r += b->ToString() + "\n";
    line("root bearing joints:", "");
    for (const Ref<ConfigurableJoint>& j : root->BearingJoints)
        if (j) r += j->gameObject()->name() + "\n";
    line("root suspension joints:", "");
    for (const Ref<ConfigurableJoint>& j : root->SuspensionJoints)
        if (j) r += j->gameObject()->name() + "\n";
    const MultiBlock* attached = root->MultiblockAttachedToBearing.get();
    line("mb attached to bearing: ", attached ? attached->GUID.ToString() : "");
    const SuspensionSecondBase* second = root->SuspensionSecondBase.get();
    // The second base is named by the MultiBlock it belongs to in the hierarchy, since that is
    // what carries the GUID printed here.
    const MultiBlock* secondBlock = second ? second->GetComponentInParent<MultiBlock>() : nullptr;
    line("suspension second base: ", secondBlock ? secondBlock->GUID.ToString() : "");
    for (const Ref<Decoration>& d : block.Decorations)
        if (d) line("decoration: ", d->GUID.ToString());
    return r;
}

void OnlinePlayDebugCommandsPanel::GetInfo() {
    MultiBlock* block = PickBlock();
    // Picking nothing ends the command without a chat line, unlike the resets below.
    if (block == nullptr) return;
    const std::string report = Report(*block);
    Debug::Log(report);
    // The whole report, line breaks included, goes out as one chat message.
    Say("debug", report);
}

void OnlinePlayDebugCommandsPanel::ResetIsBusy() {
    MultiBlock* block = PickBlock();
    Root* root = block ? block->Root.get() : nullptr;
    if (root == nullptr) return Say("error", "mb or mb.root is null");
    // The flags are touched only on a Root that reports itself busy; otherwise the player is told
    // and nothing changes.
    if (!root->IsBusy()) return Say("error", "mb.Root is not busy");
    root->IsSeparating = false;
    root->SetIsDeletingMultiblock(false);
    // Tells that both flags were cleared; IsBusy is not asked again.
    Say("debug", "done");
}

void OnlinePlayDebugCommandsPanel::ResetLoadingEffect() {
    MultiBlock* block = PickBlock();
    Root* root = block ? block->Root.get() : nullptr;
    if (root == nullptr) return Say("error", "mb or mb.root is null");
    // The effect is dropped through the group, not on the picked Root alone. A Root without a
    // group is left as it is, with no message.
    if (OnlineRootGroup* group = GroupOf(*root)) group->DropNotSyncedEffect();
}
