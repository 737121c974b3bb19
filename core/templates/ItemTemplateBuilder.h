#pragma once

#include <functional>

#include "core/templates/ItemTemplateSpec.h"

class GameObject;

// Turns an ItemTemplateSpec into an object tree (built with GameObject::Create, so inside a
// Resources factory it becomes a hidden prototype):
// - the root carries the MultiBlock (or, for a decoration, the Decoration) with the item's kind;
// - cell 0's Block sits on the root, every further cell's Block on a child "Cell<i>" at its offset;
// - each part is a child with a MeshFilter and MeshRenderer; solid colliders go on the root;
// - painted parts fill PaintableRenderers in part order; a lone paint group's Paintable or
//   StandardPainter sits on the root, several groups each sit on their first part with a
//   "PaintTrigger" trigger around it;
// - each point is a marker child with Connection (+ SignalSender / MultiSignalReceiver);
// - last, `device` (if any) adds the kind's device components to the finished tree.
class ItemTemplateBuilder {
public:
    using DeviceFactory = std::function<void(GameObject& templateRoot)>;

    static GameObject* Build(const ItemTemplateSpec& desc, const DeviceFactory& device = {});
    // The bearing: a root (the bearing object mounted on a face, at the face centre, +Z out of the
    // face) holding "BearingBody" (Bearing, Paintable, renderer, "Bearing"-layer trigger),
    // "RotationIcon", "IndexText" and "BearingConnection" (the bearing's Connection).
    static GameObject* BuildBearing(const DeviceFactory& device = {});
    // A lone connection point of kind SimpleModBlock: the marker with its Connection.
    static GameObject* BuildModConnectionPoint();
};
