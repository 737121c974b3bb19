/*
 * Unblocks a blocked cursor and remembers having done so; Restore then blocks it again once, and
 * does nothing if the cursor was free already.
 */
#include "app/blueprints/FreedCursor.h"

#include "engine/scene/GameObject.h"
#include "player/input/SmartInputManager.h"

void FreedCursor::Free() {
    if (!input_) input_ = GameObject::FindObjectOfType<SmartInputManager>();
    if (SmartInputManager* input = input_.get(); input && input->cursorBlocked()) {
        input->UnblockCursor();
        relock_ = true;
    }
}

void FreedCursor::Restore() {
    if (!relock_) return;
    relock_ = false;
    if (SmartInputManager* input = input_.get()) input->BlockCursor();
}
