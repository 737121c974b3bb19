#include "app/services/TransformUtil.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

void TransformUtil::DestroyChildren(Transform* parent) {
    if (parent == nullptr) return;
    std::vector<GameObject*> children;
    for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
    for (GameObject* child : children) {
        child->SetActive(false);
        Destroy(child);
    }
}
