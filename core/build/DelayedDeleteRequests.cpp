/*
 * Drains the build controller's two deletion queues, at most one entry from each per step.
 * IsDeleting is read again for the second queue, because the first call may have started a
 * deletion.
 */
#include "core/build/DelayedDeleteRequests.h"

#include "core/MultiBlock.h"
#include "core/build/BuildController.h"

void DelayedDeleteRequests::FixedUpdate() {
    ::BuildController* controller = BuildController.get();
    if (!controller) return;
    if (!controller->DeleteByHitInfoRequests.empty() && !controller->IsDeleting) {
        // Copied out, since pop_front destroys the queued element, and popped before the call so
        // the same request is not met again.
        const DeleteByHitRequest request = controller->DeleteByHitInfoRequests.front();
        controller->DeleteByHitInfoRequests.pop_front();
        controller->DeleteByHitInfo(request.Hit, request.Direction, request.Force, request.Tries);
    }
    if (!controller->DeleteMultiblockRequests.empty() && !controller->IsDeleting) {
        // Not const, so that its GUID and id lists can be moved into the call.
        DeleteRequest request = controller->DeleteMultiblockRequests.front();
        controller->DeleteMultiblockRequests.pop_front();
        controller->DeleteMultiblock(request.MultiBlock.get(), request.Announce, std::move(request.NewRootGuids),
                                     std::move(request.NewRootIds), std::move(request.NewGroupIds), request.Tries);
    }
}
