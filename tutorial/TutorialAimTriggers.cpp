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
MultiBlock* ItemOf(const RaycastHit& hit) {
    GameObject* go = hit.gameObject();
    if (!go) return nullptr;
    if (MultiBlock* own = go->GetComponent<MultiBlock>()) return own;
    if (const MultiBlockProxy* proxy = go->GetComponent<MultiBlockProxy>()) return proxy->MultiBlock.get();
    return nullptr;
}

bool OnCell(const RaycastHit& hit, const Root& root, const Point& cell) {
    const MultiBlock* item = ItemOf(hit);
    if (!item || item->Root.get() != &root || item->Blocks.empty()) return false;
    const Block* first = item->Blocks[0].get();
    return first && first->PointInRoot == cell;
}
}  // namespace TutorialAim

namespace {
const RaycastHit* HitOf(const EventArgs& e) {
    const auto* args = e.As<RaycastEventArgs>();
    return args ? &args->Hit : nullptr;
}
}  // namespace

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
    Listen("TapButtonClick", [this](const EventArgs&) {
        TouchControl* control = button_.FindTouch();
        if (!control) return;
        TutorialControls::TapOnce(*control);
        Next();
    });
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
    Listen("RaycastNoHit", [this](const EventArgs&) { Back(1); });
}

void TutorialLookAtEngineStep::Enter() {
    engine_ = lists_.EngineAt(index_);
    if (!engine_) return;
    Listen("LookingAtEngine", [this](const EventArgs& e) {
        const auto* args = e.As<EngineEventArgs>();
        if (!args) return;
        const bool onIt = args->IsLooking && args->Engine && args->Engine->gameObject() == engine_.get();
        if (!stepBack_ && onIt) Next();
        else if (stepBack_ && !onIt) Back(1);
    });
}

void TutorialLookAtSeatTrigger::Enter() {
    seat_ = lists_.SeatAt(index_);
    if (!seat_) return;
    Listen("LookingAtDriverSeat", [this](const EventArgs& e) {
        const auto* args = e.As<DriverSeatEventArgs>();
        if (!args) return;
        const bool onIt = args->IsShown && args->DriverSeat == seat_.get();
        if (!stepBack_ && onIt) Next();
        else if (stepBack_ && !onIt) Back(1);
    });
}

void TutorialHoverConnectionStep::Enter() {
    Listen("ConnectionHover", [this](const EventArgs& e) {
        const auto* args = e.As<ConnectionHoverEventArgs>();
        if (!args) return;
        Connection* listed = lists_.ConnectionAt(index_);
        if (!listed) return;
        const bool onIt = args->IsHovered && args->Connection == listed;
        if (!stepBack_ && onIt) Next();
        else if (stepBack_ && !onIt) Back(1);
    });
}
