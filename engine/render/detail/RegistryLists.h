#pragma once
#include "engine/render/detail/Registry.h"

class Renderer;
class LineRenderer;
class Light;
class Camera;
class TextMesh;
class ParticleSystem;

namespace detail {
// The lists behind RenderRegistry (main thread only).
LiveList<Renderer>& RendererList();
LiveList<LineRenderer>& LineRendererList();
LiveList<Light>& LightList();
LiveList<Camera>& CameraList();
LiveList<TextMesh>& TextMeshList();
LiveList<ParticleSystem>& ParticleSystemList();
}  // namespace detail
