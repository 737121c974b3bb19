/*
 * Moves the tutorial forward or back by comparing what the player aims at, looks at or hovers over
 * with a target from the tutorial lists. Entering a step registers event listeners, whose handlers
 * call Next when the target is met or Back(1) when it is lost. The raycast steps share an Enter
 * that stores root_ before Subscribe runs, and the look steps share one that leaves finding the
 * target and reading the event to Listed and Read.
 */
#include "tutorial/TutorialAimTriggers.h"

#include "core/MultiBlock.h"
#include "core/Block.h"
#include "core/Root.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "core/events/ConnectionHoverEventArgs.h"
#include "core/events/DriverSeatEventArgs.h"
#include "core/events/EngineEventArgs.h"
#include "core/events/RaycastEventArgs.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TouchControl.h"
#include "tutorial/TutorialLists.h"

namespace TutorialAim {
// A MultiBlock on the hit object itself wins over a proxy, which only points to one. The result is
// null when the hit has no object or the object carries neither.
MultiBlock* ItemOf(const RaycastHit& hit) {
    GameObject* go = hit.gameObject();
    if (!go) return nullptr;
    if (MultiBlock* own = go->GetComponent<MultiBlock>()) return own;
    if (const MultiBlockProxy* proxy = go->GetComponent<MultiBlockProxy>()) return proxy->MultiBlock.get();
    return nullptr;
}

// Only the item's first block is compared, whichever part was hit: an item with blocks at (1,0,0)
// and then (2,0,0) matches cell (1,0,0) and never (2,0,0).
bool OnCell(const RaycastHit& hit, const Root& root, const Point& cell) {
    const MultiBlock* item = ItemOf(hit);
    if (!item || item->Root.get() != &root || item->Blocks.empty()) return false;
    const Block* first = item->Blocks[0].get();
    return first && first->PointInRoot == cell;
}
}  // namespace TutorialAim

namespace {
// Null when the event carries another argument type. The pointer leads into the event's own
// arguments, so use it only inside the handler.
const RaycastHit* HitOf(const EventArgs& e) {
    const auto* args = e.As<RaycastEventArgs>();
    return args ? &args->Hit : nullptr;
}
}  // namespace

// With no root at this index nothing is subscribed, so no raycast can move the step.
void TutorialAimTrigger::Enter() {
    root_ = lists_.RootAt(rootIndex_);
    if (root_) Subscribe();
}

void TutorialHitTargetStep::Subscribe() {
    Listen("RaycastHit", [this](const EventArgs& e) {
        const RaycastHit* hit = HitOf(e);
        const Root* root = root_.get();
        if (hit && root && TutorialAim::OnCell(*hit, *root, cell_)) Next();
    });
}

void TutorialTapBlockTask::Subscribe() {
    // The button is looked up at each click; if it isn't found, the click is ignored and the step
    // stays.
    Listen("TapButtonClick", [this](const EventArgs&) {
        TouchControl* control = button_.FindTouch();
        if (!control) return;
        TutorialControls::TapOnce(*control);
        Next();
    });
    // Aim that lands anywhere but the cell returns to the previous step, so the tap has to be made
    // while aiming at it.
    Listen("RaycastHit", [this](const EventArgs& e) {
        const RaycastHit* hit = HitOf(e);
        const Root* root = root_.get();
        if (hit && root && !TutorialAim::OnCell(*hit, *root, cell_)) Back(1);
    });
}

void TutorialRaycastRootStep::Subscribe() {
    Listen("RaycastHit", [this](const EventArgs& e) {
        const RaycastHit* hit = HitOf(e);
        const MultiBlock* item = hit ? TutorialAim::ItemOf(*hit) : nullptr;
        // The check on root_ matters: without it, an item that has no root would equal an empty
        // root_ and pass.
        if (!item || !root_ || item->Root.get() != root_.get()) return;
        Next();
        Debug::Log("root raycasted");
    });
}

void RaycastOnRootStep::Subscribe() {
    Listen("RaycastHit", [this](const EventArgs& e) {
        const RaycastHit* hit = HitOf(e);
        const MultiBlock* item = hit ? TutorialAim::ItemOf(*hit) : nullptr;
        if (!item || item->Root.get() != root_.get()) Back(1);
    });
    // A ray that meets nothing arrives as its own event, so looking into empty space needs this
    // second listener to step back.
    Listen("RaycastNoHit", [this](const EventArgs&) { Back(1); });
}

// One class serves both directions: with stepBack_ off it waits for the look to reach the target,
// with it on it waits for the look to leave, which includes moving to another object.
void TutorialLookTrigger::Enter() {
    thing_ = Listed(lists_, index_);
    if (!thing_) return;
    Listen(event_, [this](const EventArgs& e) {
        const std::optional<Look> look = Read(e);
        // An empty result means the event was of another type and is ignored; a Look with looking
        // false counts as looking away.
        if (!look) return;
        const bool onIt = look->looking && look->at == thing_.get();
        if (!stepBack_ && onIt) Next();
        else if (stepBack_ && !onIt) Back(1);
    });
}

GameObject* TutorialLookAtEngineStep::Listed(const TutorialLists& lists, int index) const { return lists.EngineAt(index); }

std::optional<TutorialLookTrigger::Look> TutorialLookAtEngineStep::Read(const EventArgs& e) const {
    const auto* args = e.As<EngineEventArgs>();
    if (!args) return std::nullopt;
    return Look{args->IsLooking, args->Engine ? args->Engine->gameObject() : nullptr};
}

GameObject* TutorialLookAtSeatTrigger::Listed(const TutorialLists& lists, int index) const {
    DriverSeat* seat = lists.SeatAt(index);
    return seat ? seat->gameObject() : nullptr;
}

std::optional<TutorialLookTrigger::Look> TutorialLookAtSeatTrigger::Read(const EventArgs& e) const {
    const auto* args = e.As<DriverSeatEventArgs>();
    if (!args) return std::nullopt;
    return Look{args->IsShown, args->DriverSeat ? args->DriverSeat->gameObject() : nullptr};
}

void TutorialHoverConnectionStep::Enter() {
    Listen("ConnectionHover", [this](const EventArgs& e) {
        const auto* args = e.As<ConnectionHoverEventArgs>();
        if (!args) return;
        // Looked up at each event rather than on entry, so a connection listed later is still
        // found; until then hovers are ignored.
        Connection* listed = lists_.ConnectionAt(index_);
        if (!listed) return;
        const bool onIt = args->IsHovered && args->Connection == listed;
        if (!stepBack_ && onIt) Next();
        else if (stepBack_ && !onIt) Back(1);
    });
}
