/*
 * Independent behaviours that turn their object by a camera or set a camera's depth mode. Some
 * keep the camera they found at the start and others ask for the main camera each frame, which
 * decides whether they follow a later change of main camera.
 */
#include "player/effects/Billboards.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void EnableCameraDepthMode::OnEnable() {
    if (Camera* cam = GetComponent<Camera>()) cam->depthTextureMode = DepthTextureMode::Depth;
}

// Looks the camera up once; if there is no main camera yet, the object is never turned.
void FaceCamera::Start() {
    if (Camera* cam = Camera::main()) camera_ = cam->transform();
}

void FaceCamera::Update() {
    if (const Transform* cam = camera_.get()) transform()->LookAt(cam->position());
}

void CameraFacingBillboard::Awake() {
    if (autoInit) m_Camera = Camera::main();
}

void CameraFacingBillboard::Update() {
    const Camera* cam = m_Camera.get();
    if (!cam) return;
    const Quaternion r = cam->transform()->rotation();
    // Aims at a point one unit away, against the camera's forward direction, so the result depends
    // on the camera's rotation and not on where the object stands.
    transform()->LookAt(transform()->position() + r * Vector3(0, 0, -1), r * Vector3::up);
}

void LookAtCamera::LateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    Vector3 p = cam->transform()->position();
    p.y = transform()->position().y;
    transform()->LookAt(p);
}
