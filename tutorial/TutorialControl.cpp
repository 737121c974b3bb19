/*
 * Finds the controls a step names and does what steps and triggers need done to them: show or
 * hide, cover with another widget, tap once. A failed lookup logs a warning and gives null, so
 * callers check before use. A tap spans frames: TapOnce holds the control and queues it, and
 * ReleaseDue, run from the engine's input hook, lets it go in a later frame.
 */
#include "tutorial/TutorialControl.h"

#include <vector>

#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"

GameObject* TutorialControl::Find() const {
    GameObject* found = Finder ? Finder() : GameObject::Find(Name);
    if (!found) Debug::LogWarning("tutorial: control " + Name + " not found");
    return found;
}

Button* TutorialControl::FindButton() const {
    GameObject* go = Find();
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    if (go && !button) Debug::LogWarning("tutorial: control " + Name + " is not a button");
    return button;
}

TouchControl* TutorialControl::FindTouch() const {
    TouchControl* found = TouchControls::Find(Name);
    if (!found) Debug::LogWarning("tutorial: touch control " + Name + " not found");
    return found;
}

namespace TutorialControls {

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void MoveOver(GameObject& overlay, const GameObject& control) {
    RectTransform* to = overlay.GetComponent<RectTransform>();
    const RectTransform* from = control.GetComponent<RectTransform>();
    if (!to || !from) return;
    const Rect screen = from->screenRect();
    const float scale = to->scale();
    // With the anchors in the corner and the pivot in the middle, the position is the control's
    // centre, divided by the scale to get from screen to widget units. At scale 2, a control at x
    // 100 and 60 wide gives position x 65 and width 30.
    to->anchorMin = to->anchorMax = {0.0f, 0.0f};
    to->pivot = {0.5f, 0.5f};
    to->anchoredPosition = {(screen.x + screen.width * 0.5f) / scale, (screen.y + screen.height * 0.5f) / scale};
    to->sizeDelta = {screen.width / scale, screen.height / scale};
}

namespace {
CallbackToken* gReleaseHook = nullptr;
struct PendingRelease {
    Ref<TouchControl> control;
    int frame = 0;
};
std::vector<PendingRelease>& Pending() {
    static std::vector<PendingRelease> pending;
    return pending;
}
// After the kit brought the held state into the frame, the release goes in for the next one.
void ReleaseDue() {
    auto& pending = Pending();
    for (size_t i = 0; i < pending.size();) {
        // A tap queued in frame 10 waits while the count is 10 and is released from 11 on. The
        // index moves only past entries that stay, because erase shifts the next one into its
        // place.
        if (Time::frameCount() <= pending[i].frame) {
            ++i;
            continue;
        }
        // The control may be gone by now; its entry is dropped all the same.
        if (TouchControl* c = pending[i].control.get()) c->SetHeld(false);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
}  // namespace

void TapOnce(TouchControl& control) {
    // Kept for the whole run (hooks outlive scene resets), and never destroyed: the engine's hook
    // list may be gone before it at exit.
    if (!gReleaseHook) gReleaseHook = new CallbackToken(Engine::AddInputHook(&ReleaseDue, 1));
    control.SetHeld(true);
    Pending().push_back({Ref<TouchControl>(&control), Time::frameCount()});
}

}  // namespace TutorialControls
