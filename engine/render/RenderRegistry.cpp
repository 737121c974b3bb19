#include "engine/render/RenderRegistry.h"

#include "engine/render/detail/RegistryLists.h"

namespace detail {
LiveList<Renderer>& RendererList() { static LiveList<Renderer> l; return l; }
LiveList<LineRenderer>& LineRendererList() { static LiveList<LineRenderer> l; return l; }
LiveList<Light>& LightList() { static LiveList<Light> l; return l; }
LiveList<Camera>& CameraList() { static LiveList<Camera> l; return l; }
LiveList<TextMesh>& TextMeshList() { static LiveList<TextMesh> l; return l; }
LiveList<ParticleSystem>& ParticleSystemList() { static LiveList<ParticleSystem> l; return l; }
}  // namespace detail

const std::vector<Renderer*>& RenderRegistry::renderers() { return detail::RendererList().items(); }
const std::vector<LineRenderer*>& RenderRegistry::lineRenderers() { return detail::LineRendererList().items(); }
const std::vector<Light*>& RenderRegistry::lights() { return detail::LightList().items(); }
const std::vector<Camera*>& RenderRegistry::cameras() { return detail::CameraList().items(); }
const std::vector<TextMesh*>& RenderRegistry::textMeshes() { return detail::TextMeshList().items(); }
const std::vector<ParticleSystem*>& RenderRegistry::particleSystems() { return detail::ParticleSystemList().items(); }
