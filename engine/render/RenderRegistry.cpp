/*
 * Keeps one process-wide list for each kind of drawable component and hands out its item vector
 * read-only. Components enter and leave through the detail functions, as SkinnedMeshRenderer and
 * TextMesh do in OnEnable and OnDisable, while the drawing side reads through RenderRegistry. Each
 * list is made by the first call that asks for it, so registration does not depend on the order in
 * which statics are initialised.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/detail/RegistryLists.h"

namespace detail {
// Never destroyed: components may still leave their lists while statics are torn down at exit.
LiveList<Renderer>& RendererList() { static auto* l = new LiveList<Renderer>(); return *l; }
LiveList<LineRenderer>& LineRendererList() { static auto* l = new LiveList<LineRenderer>(); return *l; }
LiveList<Light>& LightList() { static auto* l = new LiveList<Light>(); return *l; }
LiveList<Camera>& CameraList() { static auto* l = new LiveList<Camera>(); return *l; }
LiveList<TextMesh>& TextMeshList() { static auto* l = new LiveList<TextMesh>(); return *l; }
LiveList<ParticleSystem>& ParticleSystemList() { static auto* l = new LiveList<ParticleSystem>(); return *l; }
}  // namespace detail

// Returns the live vector, not a snapshot: enabling or disabling a renderer inside a loop over it
// changes the vector being walked.
const std::vector<Renderer*>& RenderRegistry::renderers() { return detail::RendererList().items(); }
const std::vector<LineRenderer*>& RenderRegistry::lineRenderers() { return detail::LineRendererList().items(); }
const std::vector<Light*>& RenderRegistry::lights() { return detail::LightList().items(); }
const std::vector<Camera*>& RenderRegistry::cameras() { return detail::CameraList().items(); }
const std::vector<TextMesh*>& RenderRegistry::textMeshes() { return detail::TextMeshList().items(); }
const std::vector<ParticleSystem*>& RenderRegistry::particleSystems() { return detail::ParticleSystemList().items(); }
