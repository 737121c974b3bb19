/*
 * Shows, hides and mirrors a bearing's direction arrow from its driven state and its block.
 */
#include "blocks/bearings/Bearing.h"

#include "blocks/Block.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void Bearing::UpdateRotationIcon() {
    GameObject* icon = RotationIcon.get();
    if (!icon) return;
    icon->SetActive(!IsNeutral);
    if (Block* block = ParentBlock.get()) {
        const float sign = static_cast<float>(block->GetMultiplierBySide(Side));
        const Vector3 s = icon->transform()->localScale();
        // The absolute value comes first, so repeated calls never flip it back.
        icon->transform()->SetLocalScale({std::fabs(s.x) * (sign < 0 ? -1.0f : 1.0f), s.y, s.z});
    }
}
