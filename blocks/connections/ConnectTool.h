#pragma once

#include <functional>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Connection;
class ConnectionRules;
class LineRenderer;
class GameObject;
class Transform;

// The hand tool that joins and parts connection points, aimed with the view's centre. A first tap
// selects the hovered point and shows a preview line from it; a second tap on another point joins the
// two, or parts them when they are joined, as the rules allow. Any second tap ends the selection.
class ConnectTool {
public:
    static constexpr float kReach = 8.0f;  // hover ray length, units

    // The object hit by a ray (origin, direction, length, layer mask), or none. Unset: the physics ray.
    using RayCaster = std::function<GameObject*(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                int layerMask)>;

    Ref<LineRenderer> PreviewLine;
    Ref<Transform> SelectedPoint;
    bool IsSelecting = false;
    Ref<Transform> ViewTransform;
    int ConnectionLayerMask = ~0;
    Ref<Connection> HoveredConnection;
    Ref<GameObject> LineTemplate;
    ConnectionRules* Rules = nullptr;  // the scene's table; lives as long as the scene
    Ref<GameObject> RotationToggleButton;
    RayCaster CastRay;

    // Once per frame while in hand: preview, hover and the reverse button.
    void UpdateHover();
    // The frame after a tap.
    void OnTap();
    // The reverse button: flips the hovered driven bearing's face multiplier ("BearingToggled").
    void ToggleBearing();

private:
    void ShowPreview(bool shown);
    GameObject* Cast(const Vector3& origin, const Vector3& direction) const;
};
