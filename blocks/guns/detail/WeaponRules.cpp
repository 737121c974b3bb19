/*
 * Shared rules for weapons and the items they hit. Device helpers find the item and Root above a
 * component, and ownership and recoil build on that lookup. Hit helpers change a switch or button
 * first and then raise an event carrying its new state and the item's GUID. Timed effects run as
 * coroutines that hold Refs and test them after the wait.
 */
#include "blocks/guns/detail/WeaponRules.h"

#include <string>

#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/ValueSetEventArgs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"

namespace detail {
namespace {

void RaiseValue(std::string_view event, bool on, const MultiBlock& item) {
    ValueSetEventArgs args;
    args.IsOn = on;
    args.MultiblockGuid = item.GUID.ToGuid();
    EventBus::DispatchEvent(event, args);
}

Routine MuzzleFlashRoutine(Ref<GameObject> flash, float seconds) {
    co_await WaitForSeconds{seconds};
    if (GameObject* go = flash.get()) go->SetActive(false);
}

Routine PressButtonRoutine(Ref<PushButton> button, Ref<MultiBlock> item) {
    button->SetIsOn(true);
    RaiseValue("ButtonValueSet", button->IsOn(), *item);
    co_await WaitForSeconds{0.2f};
    // Button or item may have been destroyed during the 0.2 s wait; then there is nothing to
    // release and no event is raised.
    if (!button || !item) co_return;
    button->SetIsOn(false);
    RaiseValue("ButtonValueSet", button->IsOn(), *item);
}

}  // namespace

MultiBlock* ItemOf(const Component& device) { return device.GetComponentInParent<MultiBlock>(true); }

Root* RootOf(const Component& device) {
    MultiBlock* item = ItemOf(device);
    // The Root recorded on the item takes precedence; the search up the hierarchy serves devices
    // without an item or items without a recorded Root.
    if (item && item->Root) return item->Root.get();
    return device.GetComponentInParent<Root>(true);
}

bool OwnsAssembly(const Component& device) {
    if (!OnlineHooks::Online()) return true;
    Root* root = RootOf(device);
    const OnlinePlayRoot* online = root ? root->GetComponent<OnlinePlayRoot>() : nullptr;
    // An assembly without a Root or an OnlinePlayRoot counts as owned, so its guns fire even
    // online.
    return online == nullptr || online->IsMine();
}

void FlashMuzzle(Behaviour& gun, const Ref<GameObject>& flash, float seconds) {
    if (GameObject* go = flash.get()) go->SetActive(true);
    if (gun.gameObject()->activeInHierarchy()) gun.StartCoroutine(MuzzleFlashRoutine(flash, seconds));
}

void Recoil(const Component& device, const Vector3& force, const Vector3& at) {
    Root* root = RootOf(device);
    // The force acts at a point, so a muzzle off the centre of mass also turns the assembly.
    if (Rigidbody* body = root ? root->Rigidbody.get() : nullptr) body->AddForceAtPosition(force, at);
}

bool ToggleSwitch(MultiBlock& item) {
    Switcher* sw = item.GetComponentInChildren<Switcher>(true);
    if (!sw) {
        Debug::LogWarning("weapon hit: switch \"" + item.GUID.ToString() + "\" has no Switcher");
        return false;
    }
    sw->SetIsOn(!sw->IsOn());
    // Raised after the toggle, so the event carries the new state: a switch that was on reports
    // false.
    RaiseValue("SwitchValueSet", sw->IsOn(), item);
    return true;
}

bool PressButton(MultiBlock& item) {
    PushButton* button = item.GetComponentInChildren<PushButton>(true);
    if (!button) {
        Debug::LogWarning("weapon hit: push button \"" + item.GUID.ToString() + "\" has no PushButton");
        return false;
    }
    // An inactive item cannot run the routine that releases the button, so it is not pressed at
    // all; this false is not logged.
    if (!item.gameObject()->activeInHierarchy()) return false;
    item.StartCoroutine(PressButtonRoutine(button, &item));
    return true;
}

}  // namespace detail
