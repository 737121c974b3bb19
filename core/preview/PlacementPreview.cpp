#include "core/preview/PlacementPreview.h"

#include <cmath>

#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/TutorialHooks.h"
#include "core/bearings/Bearing.h"
#include "core/components/TerrainRootProxy.h"
#include "core/connections/Connection.h"
#include "core/events/PreviewPositionArgs.h"
#include "core/helpers/VectorUtil.h"
#include "core/preview/Preview.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

float Det(const Vector3& a, const Vector3& b, const Vector3& c) { return Vector3::Dot(a, Vector3::Cross(b, c)); }

constexpr float kHalfCell = 0.25f;

bool Same(const Vector3& a, const Vector3& b, float tolerance) { return (a - b).magnitude() < tolerance; }

}  // namespace

void PlacementPreview::Enable() {
    rotateCw_ = EventBus::AddListener("RotateCW", [this](const EventArgs&) { RotateClockwise(); });
    rotateCcw_ = EventBus::AddListener("RotateCCW", [this](const EventArgs&) { RotateCounterClockwise(); });
}

void PlacementPreview::Disable() {
    rotateCw_.Reset();
    rotateCcw_.Reset();
}

void PlacementPreview::RotateClockwise() {
    Angle += 90;
    if (Angle > 360) Angle -= 360;
}

void PlacementPreview::RotateCounterClockwise() {
    Angle -= 90;
    if (Angle < 0) Angle += 360;
}

void PlacementPreview::Hide() {
    if (GameObject* ghost = PreviewObject.get()) ghost->SetActive(false);
}

void PlacementPreview::Show(const Vector3& position, const Quaternion& rotation) {
    GameObject* ghost = PreviewObject.get();
    if (!ghost) return;
    ghost->transform()->SetPositionAndRotation(position, rotation);
    ghost->SetActive(true);
}

Vector3 PlacementPreview::SnapDirection(const Vector3& f, const Vector3& n, const Transform& frame, float tolerance) {
    const Vector3 up = frame.up(), right = frame.right(), forward = frame.forward();
    Vector3 first, middle, third;
    if (Same(n, up, tolerance) || Same(n, -up, tolerance)) {
        first = right, middle = up, third = forward;
    } else if (Same(n, right, tolerance) || Same(n, -right, tolerance)) {
        first = up, middle = -right, third = forward;
    } else if (Same(n, forward, tolerance) || Same(n, -forward, tolerance)) {
        first = right, middle = -forward, third = up;
    } else {
        first = {n.x, -n.z, n.y}, middle = n, third = {-n.y, n.x, n.z};
    }
    // f = a first + b middle + c third, by Cramer's rule.
    const float det = Det(first, middle, third);
    if (std::fabs(det) < 1e-12f) return f;
    const float a = Det(f, middle, third) / det;
    const float b = Det(first, f, third) / det;
    const float c = Det(first, middle, f) / det;
    auto sign = [](float v) { return v < 0 ? -1.0f : 1.0f; };
    if (std::fabs(a) >= std::fabs(b) && std::fabs(a) >= std::fabs(c)) return first * sign(a);
    if (std::fabs(b) >= std::fabs(c)) return middle * sign(b);
    return third * sign(c);
}

void PlacementPreview::UpdateTarget() {
    const Transform* view = ViewTransform.get();
    RaycastHit hit;
    if (!view || !Physics::Raycast(view->position(), view->forward(), hit, kRayLength, RayLayers)) {
        Hide();
        Target = nullptr;
        return;
    }
    ApplyHit(hit);
}

void PlacementPreview::ApplyHit(const RaycastHit& hit) {
    LastHitPoint = hit.point;
    LastHitNormal = hit.normal;
    GameObject* go = hit.gameObject();
    if (MultiBlock* item = MultiBlockProxy::ItemOf(go)) return OnItemFace(hit.point, hit.normal, *item->transform(), hit.transform());
    // A bearing stands for the face it is mounted on: aimed at, it offers the cell out of that face,
    // where an item put hangs on it. Its disc covers the face, so this is how a wheel goes on.
    const Bearing* bearing = go ? go->GetComponent<Bearing>() : nullptr;
    // The bearing's connection marker stands out of the disc: a ray meeting it aims at the bearing.
    if (!bearing && go && go->GetComponent<Connection>())
        if (Transform* parent = go->transform()->parent())
            if (const Bearing* below = parent->GetComponentInChildren<Bearing>(true); below && below->RootObject.get() == parent->gameObject())
                bearing = below;
    if (bearing) {
        Block* block = bearing->ParentBlock.get();
        MultiBlock* item = block ? block->MultiBlock.get() : nullptr;
        const GameObject* mounted = bearing->RootObject.get();
        if (item && mounted) {
            const Transform* face = mounted->transform();
            LastHitPoint = face->position();
            LastHitNormal = face->forward();
            return OnItemFace(LastHitPoint, LastHitNormal, *item->transform(), block->transform());
        }
    }
    if (go && go->CompareTag("Terrain")) {
        // The ground grid is the frame of the ground Root's object.
        Transform* ground = nullptr;
        if (const TerrainRootProxy* proxy = go->GetComponent<TerrainRootProxy>())
            if (GameObject* rootObject = proxy->Root.get()) ground = rootObject->transform();
        if (!ground)
            if (Root* root = go->GetComponentInParent<Root>(true)) ground = root->transform();
        if (ground) return OnGround(hit, *ground);
    }
    Hide();
    Target = nullptr;
}

void PlacementPreview::OnItemFace(const Vector3& point, const Vector3& normal, Transform& item, const Transform* frame) {
    const Vector3 n = normal;
    MultiBlock* owner = item.GetComponent<MultiBlock>();
    Root* root = owner ? owner->Root.get() : nullptr;
    Block* block = root ? root->GetBlockFromMultiBlock(point, n) : nullptr;
    // An item's own collider may sit inside its cell (an engine's side does): the ghost goes out of the
    // cell's face, not out of the collider's, or it would stand in the item's own cell.
    Vector3 onFace = point;
    if (block) {
        const float depth = Vector3::Dot(point - block->transform()->position(), n);
        if (depth > 0 && depth < kHalfCell) onFace = point + n * (kHalfCell - depth);
    }
    Vector3 local = item.InverseTransformPoint(onFace + n * 0.05f);
    for (int i = 0; i < 3; ++i) local[i] = std::floor(2 * local[i] + 0.5f) / 2;
    const Vector3 position = item.TransformPoint(local);

    const Transform* view = ViewTransform.get();
    if (!frame || !view) return Hide();
    // Looking square at the face leaves no forward along it: the view's up says which way is ahead, or
    // the ghost would lie across the face (its up along the face, so a drag from it has no plane).
    Vector3 along = Vector3::ProjectOnPlane(view->forward(), n);
    if (along.magnitude() < 1e-3f) along = Vector3::ProjectOnPlane(view->up(), n);
    const Vector3 f = Quaternion::LookRotation(along, n) * Vector3::forward;
    const Vector3 d = SnapDirection(f, n, *frame, 0.01f);
    Show(position, Quaternion::AngleAxis(Angle, n) * Quaternion::LookRotation(d, n));

    if (block) {
        const Transform& bt = *block->transform();
        for (const Vector3& axis : {bt.up(), bt.right(), bt.forward(), -bt.up(), -bt.right(), -bt.forward()}) {
            if (VectorUtil::NearlyEqual(n, axis)) {
                Target = block->transform();
                return;
            }
        }
    }
    Hide();  // no cell faces the hit: keep the previous Target, the tools see a hidden ghost
}

void PlacementPreview::OnGround(const RaycastHit& hit, Transform& ground) {
    Vector3 local = ground.InverseTransformPoint(hit.point + Vector3::up * 0.05f);
    for (int i = 0; i < 3; ++i) local[i] = std::floor(2 * local[i]) / 2 + 0.25f;
    const Vector3 position = ground.TransformPoint(local);

    const Transform* view = ViewTransform.get();
    if (!view) return Hide();
    const Quaternion look = Quaternion::LookRotation(Vector3::ProjectOnPlane(view->forward(), Vector3::up), Vector3::up);
    const Vector3 f = (look * Quaternion::AngleAxis(Angle, Vector3::up)) * Vector3::forward;
    const Vector3 d = SnapDirection(f, Vector3::up, ground, 0.00001f);
    Show(position, Quaternion::LookRotation(d, Vector3::up));
    Target = hit.collider() ? hit.collider()->transform() : nullptr;
}

void PlacementPreview::ReportPosition() const {
    if (!TutorialHooks::Runs()) return;
    GameObject* ghost = PreviewObject.get();
    if (!ghost || !ghost->activeSelf()) {
        EventBus::DispatchEvent("PreviewDisable");
        return;
    }
    PreviewPositionArgs args;
    args.Position = ghost->transform()->position();
    args.Rotation = ghost->transform()->rotation();
    args.Target = Target.get();
    if (const Preview* preview = ghost->GetComponentInChildren<Preview>(true)) args.IsCollided = preview->IsCollided;
    EventBus::DispatchEvent("PreviewPosition", args);
}
