/*
 * Fills a joint record for a Root held by a suspension, going from the Root to its second base and
 * on to the suspension. False means the Root has no second base and the record is untouched. On
 * true, a field whose source is missing keeps the caller's value.
 */
#include "blocks/suspension/SuspensionJointCase.h"

#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/JointData.h"

bool SuspensionJointCase(const Root& root, JointData& out) {
    const SuspensionSecondBase* second = root.SuspensionSecondBase.get();
    if (second == nullptr) return false;
    if (const MultiBlock* item = second->GetComponentInParent<MultiBlock>(true))
        out.SecondBaseMultiblockGuid = item->GUID.ToString();
    if (const Suspension* first = second->FirstBase.get()) {
        if (const MultiBlock* item = first->GetComponentInParent<MultiBlock>(true))
            out.FirstBaseMultiblockGuid = item->GUID.ToString();
        out.SavedAnchor = first->SavedAnchor;
    }
    return true;
}
