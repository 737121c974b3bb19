/*
 * Turns drags and pinches into smooth camera travel over the sea. dragMove and pinchMove check the
 * input against running totals and queue what is accepted; LateUpdate pays the queues out a
 * weight-sized share per frame. The limits act on those totals when input arrives, not on the
 * camera's position. LateUpdate does nothing until Awake has found the setup and set ready_.
 */
#include "player/cameras/CameraController.h"

#include <cmath>

#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/cameras/SeaViewSettings.h"
#include "player/sea/SeaLoadManager.h"

Ref<CameraController> CameraController::inst;

void CameraController::Awake() {
    inst = this;
    GameObject* manager = GameObject::Find(ISeaViewSetup::kObjectName);
    const ISeaViewSetup* setup = manager ? manager->GetComponent<ISeaViewSetup>() : nullptr;
    if (!setup) {
        Debug::LogError("CameraController: no sea-view setup on \"SeaManager\"");
        return;
    }
    const SeaViewSettings& s = setup->seaView();
    dragPlane_ = s.dragPlane;
    if (Transform* plane = dragPlane_.get()) plane->gameObject()->SetActive(true);
    originLookPos = s.cameraLookPos;
    Transform* t = transform();
    t->SetRotation(Quaternion::Euler(s.cameraRotation));
    t->SetPosition(originLookPos - t->forward() * s.DistanceOfCameraToSea);
    // Left, forward and near are stored negated, so each pair of limits brackets the zero at which
    // the drag and zoom totals start.
    left_ = -s.CameraLeftLimitDis;
    right_ = s.CameraRightLimitDis;
    forwardLimit_ = -s.CameraForwardLimitDis;
    back_ = s.CameraBackLimitDis;
    near_ = -s.CameraNearLimitDis;
    far_ = s.CameraFarLimitDis;
    is2D_ = s.Is2DCamera;
    ready_ = true;
    if (SeaLoadManager* sea = SeaLoadManager::inst.get()) sea->UpdateSeaByPos(originLookPos);
}

void CameraController::OnDestroy() {
    if (inst.get() == this) inst = nullptr;
}

void CameraController::dragMove(float dx, float dz, float w) {
    sideways_ += dx;
    // A step past the limit is taken back whole, not shortened: from 29 with a limit of 30 and a
    // tolerance of 0.5, dx = 2 makes 31 and is dropped. The sign test lets a drag back towards the
    // middle through.
    if ((dx < 0 && sideways_ < left_ - kLimitTolerance) || (dx > 0 && sideways_ > right_ + kLimitTolerance)) {
        sideways_ -= dx;
        dx = 0;
    }
    forward_ += dz;
    if ((dz < 0 && forward_ < forwardLimit_ - kLimitTolerance) || (dz > 0 && forward_ > back_ + kLimitTolerance)) {
        forward_ -= dz;
        dz = 0;
    }
    // The totals count finger travel, while the camera moves the opposite way.
    pendingMove_ -= Vector3(dx, 0, dz);
    weight = w;
}

void CameraController::pinchMove(float d) {
    zoomSum_ += d;
    if (zoomSum_ < near_ - kLimitTolerance || zoomSum_ > far_ + kLimitTolerance) {
        zoomSum_ -= d;
        return;
    }
    pendingZoom_ += d;
}

void CameraController::LateUpdate() {
    if (!ready_) return;
    Transform* t = transform();
    // A remainder shorter than 0.1 stays queued and joins the next drag. With weight 0.1, a queue
    // of 10 moves 1 now and 0.9 in the next frame.
    if (pendingMove_.sqrMagnitude() >= 0.01f) {
        const Vector3 step = pendingMove_ * weight;
        t->SetPosition(t->position() + step);
        originLookPos += step;
        pendingMove_ -= step;
    }
    if (Transform* plane = dragPlane_.get()) plane->SetPosition(originLookPos);
    const ITouchDragPanel* panel = ITouchDragPanel::Current();
    if (panel && panel->checkFingerDown() == 0) {
        // A zoom pushed past a limit springs back once the fingers lift.
        if (zoomSum_ < near_) {
            // With far_ at 5 and a total of 5.3, 0.3 is queued backwards. Setting the total to the
            // limit keeps the same correction from being queued again next frame.
            pendingZoom_ -= zoomSum_ - near_;
            zoomSum_ = near_;
        } else if (zoomSum_ > far_) {
            pendingZoom_ -= zoomSum_ - far_;
            zoomSum_ = far_;
        }
        if (std::fabs(pendingZoom_) >= 0.0001f) {
            if (Camera* cam = Camera::main()) {
                if (is2D_) cam->orthographicSize += pendingZoom_ * weight;
                else cam->transform()->SetPosition(cam->transform()->position() - cam->transform()->forward() * (pendingZoom_ * weight));
            }
            pendingZoom_ -= pendingZoom_ * weight;
        }
    }
    if (SeaLoadManager* sea = SeaLoadManager::inst.get()) sea->UpdateSeaByPos(originLookPos);
}
