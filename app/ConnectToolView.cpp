#include "app/ConnectToolView.h"

#include <memory>

#include "app/DependencyInjector.h"
#include "core/templates/ItemLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void ConnectToolView::Build(DependencyInjector& injector, Transform* view) {
    const int points = ItemLayers::Of(ItemLayers::Connection);
    // Rays meet the points only: the items around them no longer stand in the way.
    injector.ConnectionToolLayerMask = 1 << points;

    // Drawn after the view, over its picture, with only the points and the preview line.
    GameObject* overlay = GameObject::Create("ConnectionToolModeCamera", view);
    auto* camera = overlay->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Depth;
    camera->cullingMask = 1 << points;
    camera->depth = 5.0f;  // over the first-person view, under the seat's camera
    camera->nearClipPlane = 0.05f;
    overlay->SetActive(false);
    injector.ConnectionToolModeCamera = overlay;

    GameObject* lineObject = GameObject::Create("LineRendererPreview");
    lineObject->SetLayer(points);
    auto* line = lineObject->AddComponent<LineRenderer>();
    // Thinner at the aim end, which is often a unit from the eye.
    line->startWidth = 0.03f;
    line->endWidth = 0.008f;
    line->startColor = line->endColor = Color(1.0f, 0.5f, 0.0f, 1);  // apart from every point and link colour
    line->SetSharedMaterial(std::make_shared<Material>());
    line->SetPositionCount(2);
    line->SetEnabled(false);
    injector.LineRendererPreview = line;
}
