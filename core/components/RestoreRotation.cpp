/*
 * Restore applies whatever Rotation and Position hold; nothing here fills them.
 */
#include "core/components/RestoreRotation.h"

#include "engine/scene/Transform.h"

void RestoreRotation::Restore() {
    transform()->SetLocalRotation(Rotation);
    transform()->SetLocalPosition(Position);
}
