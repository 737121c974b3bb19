#pragma once
#include <vector>

class Renderer;
class LineRenderer;
class Light;
class Camera;
class TextMesh;
class ParticleSystem;

// What the desktop renderer draws, without walking the scene: every live (enabled, on an active
// object) component of each kind, kept up to date by the components' OnEnable/OnDisable.
// renderers() holds the mesh renderers (MeshRenderer, SkinnedMeshRenderer); line renderers are
// listed apart. The pointers are valid for the current call only (Ref rule); the order is
// registration order until something leaves (then the last entry takes the free place).
class RenderRegistry {
public:
    static const std::vector<Renderer*>& renderers();
    static const std::vector<LineRenderer*>& lineRenderers();
    static const std::vector<Light*>& lights();
    static const std::vector<Camera*>& cameras();
    static const std::vector<TextMesh*>& textMeshes();
    static const std::vector<ParticleSystem*>& particleSystems();
};
