/*
 * Walks scene hierarchies recursively and turns colours into text.
 */
#include "core/helpers/ObjectUtil.h"

#include "core/util/ColorText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void ObjectUtil::ForEachInHierarchy(GameObject* root, const std::function<void(GameObject*)>& action) {
    if (!root) return;
    action(root);
    Transform* t = root->transform();
    // The action has already run on the parent, and childCount is read again on every pass, so
    // children added by the action are visited too.
    for (int i = 0; i < t->childCount(); ++i) ForEachInHierarchy(t->GetChild(i)->gameObject(), action);
}

std::string ObjectUtil::ColorToText(const Color& color, char decimalSeparator) {
    return ColorText::Rgba(color, decimalSeparator);
}
