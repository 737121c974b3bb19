/*
 * Converts points between world, camera, viewport and screen space, and keeps enabled cameras in a
 * shared registry. World and viewport points meet in camera space, where x and y depend on the
 * projection and z is the distance in front of the camera; screen points are viewport points
 * scaled into pixelRect. Rendering goes to the current backend, or comes down to clearing the
 * target texture when there is none. The registry and an increasing enable number decide which
 * camera is main and how equal depths are ordered.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/detail/RegistryLists.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
uint64_t gEnableCounter = 0;
// Depths closer than this to the camera plane are pushed out to it, so projections never divide by 0.
constexpr float kMinDepth = 1e-7f;
// Mirrors z between camera space, where points in front have positive z, and the projection
// matrices: a depth of 5 reaches them as -5.
const Matrix4x4 kFlipZ = Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}  // namespace

// OnDisable may already have removed this slot, so Remove has to accept one that is no longer
// listed.
Camera::~Camera() { detail::CameraList().Remove(registrySlot_); }

Rect Camera::pixelRect() const {
    const float w = targetTexture ? float(targetTexture->width()) : float(Screen::width());
    const float h = targetTexture ? float(targetTexture->height()) : float(Screen::height());
    // The normalised rect is clipped to the target like a viewport.
    const float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    const float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    // On an 800 by 600 target, a rect at x 0.5 with width 1 and full height is cut at 1, giving x
    // 400, width 400 and height 600. An inverted rect gets size 0.
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

// A positive aspect_ overrides the shape of the target. An empty pixelRect gives 1, which avoids
// dividing by zero.
float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // orthographicSize is half the view's height: size 5 at aspect 2 shows 20 by 10 units.
        const float h = orthographicSize, w = orthographicSize * a;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane) * kFlipZ;
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane) * kFlipZ;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    // The transform's scale is left out, so a scaled parent does not distort view depths.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

// v.z is a distance from the camera, not a 0..1 depth. With a 90 degree field of view and aspect
// 2, viewport (1, 0.5, 10) becomes (20, 0, 10).
Vector3 Camera::ViewportToCamera(const Vector3& v) const {
    const float nx = 2.0f * v.x - 1.0f, ny = 2.0f * v.y - 1.0f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    const float t = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {nx * t * aspect() * v.z, ny * t * v.z, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return cameraToWorldMatrix().MultiplyPoint3x4(ViewportToCamera(viewport));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
    float nx, ny;
    if (orthographic) {
        nx = c.x / (orthographicSize * aspect());
        ny = c.y / orthographicSize;
    } else {
        const float t = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        float z = c.z;
        // Keeps the sign, so a point just behind the camera stays on that side.
        if (Mathf::Abs(z) < kMinDepth) z = z < 0.0f ? -kMinDepth : kMinDepth;
        nx = c.x / (z * t * aspect());
        ny = c.y / (z * t);
    }
    // Returns the true depth, not the adjusted one. Behind a perspective camera x and y come out
    // mirrored, so callers need to check that z is positive.
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    // An empty pixelRect yields 0 instead of a division by zero.
    return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
// screen.z must carry the wanted depth; with 0, a perspective camera returns its own position
// whatever the pixel.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// The ray starts on the near plane; the z passed in is ignored.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Matrix4x4 toWorld = cameraToWorldMatrix();
    const Vector3 onNear = ViewportToCamera({viewport.x, viewport.y, nearClipPlane});
    const Vector3 origin = toWorld.MultiplyPoint3x4(onNear);
    // Perspective rays fan out from the eye; orthographic rays are parallel to the view axis.
    const Vector3 dir = orthographic ? Vector3::forward : onNear;
    return Ray(origin, toWorld.MultiplyVector(dir));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() {
    // A backend takes over the whole job, including clearing.
    if (RenderBackend* backend = RenderBackend::current()) {
        backend->Render(*this);
        return;
    }
    if (!targetTexture) return;
    // Other clear flags leave the texture's earlier contents in place.
    if (clearFlags != CameraClearFlags::Skybox && clearFlags != CameraClearFlags::SolidColor) return;
    Texture2D& buffer = targetTexture->colorBuffer();
    buffer.Fill(Color32(backgroundColor));
    buffer.Apply();
    targetTexture->MarkUpdated();
}

// The replacement names are set just for this Render call, where a backend can read them from the
// camera, and cleared so that later renders are ordinary again.
void Camera::RenderWithShader(std::string_view shader, std::string_view replacementTag) {
    replacementShader_ = shader;
    replacementTag_ = replacementTag;
    Render();
    replacementShader_.clear();
    replacementTag_.clear();
}

// Among enabled cameras with the tag, the one enabled longest ago wins; null if there is none.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : detail::CameraList().items())
        if (c->CompareTag("MainCamera") && (!best || c->enableOrder_ < best->enableOrder_)) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = detail::CameraList().items();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // Lower depth comes first; cameras of equal depth follow the order they were enabled in.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

int Camera::allCamerasCount() { return int(detail::CameraList().items().size()); }

void Camera::OnEnable() {
    // Enabling again takes a new, higher number, so the camera moves behind its equals in main and
    // allCameras.
    enableOrder_ = ++gEnableCounter;
    detail::CameraList().Add(this, registrySlot_);
}

void Camera::OnDisable() { detail::CameraList().Remove(registrySlot_); }
