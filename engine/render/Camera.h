#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/DepthTextureMode.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/Registry.h"
#include "engine/scene/Behaviour.h"

// A view of the scene from its object's transform (position and rotation; scale is ignored).
//
// Frames: camera space is left-handed like the world: +X right, +Y up, and the camera looks
// along +Z, so worldToCameraMatrix() is the inverse of the camera's position and rotation.
// projectionMatrix() maps that camera space to OpenGL clip space (x, y, z in [-w, w]; the near
// plane goes to z = -1, the far plane to +1; w is the camera-space depth): it is
// Matrix4x4::Perspective/Ortho (which expect a view looking along -Z) times a Z flip. The desktop
// draws with projectionMatrix() * worldToCameraMatrix(), flipping handedness only in its view
// matrix and face winding.
//
// Points: screen points are pixels with the origin at the bottom-left of the target (the
// targetTexture or the Screen); viewport points run 0..1 across pixelRect. In both, z is the
// distance in front of the camera along its forward axis (camera-space z). Rays start on the near
// plane.
//
// Public fields are plain settings read on use.
class Camera final : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera& other) = default;
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the target drawn into, normalised
    int cullingMask = -1;               // layers drawn (bit per layer)
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192157f, 0.301961f, 0.47451f, 0.0f};  // the sky
    float depth = 0.0f;  // cameras draw in ascending depth
    std::shared_ptr<RenderTexture> targetTexture;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // Width over height: set explicitly, else the pixelRect's.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // z of the point is ignored.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws now into targetTexture (or the screen) through RenderBackend::current(). Headless, a
    // target is filled with backgroundColor when clearFlags is Skybox or SolidColor. Works on a
    // disabled camera too (render on request).
    void Render();
    // Render with every material's shader replaced by `shader` (an empty tag replaces all; else only
    // materials whose shader carries that tag). The backend reads the replacement while it draws;
    // headless the sized target is only cleared, as Render does.
    void RenderWithShader(std::string_view shader, std::string_view replacementTag);
    // The replacement of the render in progress; empty outside RenderWithShader.
    const std::string& replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    // The first camera, in the order they were enabled, that is live and tagged "MainCamera".
    static Camera* main();
    // Every live camera, by ascending depth (ties in the order they were enabled).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-space point at the viewport position and depth.
    Vector3 ViewportToCamera(const Vector3& viewport) const;

    float aspect_ = 0.0f;  // 0: from pixelRect
    std::string replacementShader_, replacementTag_;
    uint64_t enableOrder_ = 0;
    detail::RegistrySlot registrySlot_;
};
