/*
 * Builds and shows a translucent cone for a lamp. The first enable finds or creates a child named
 * "BeamCone" sized from the neighbouring Light; later enables and disables only toggle its
 * renderer. The colour is kept in color_ and reapplied on enable, so it may be set before the cone
 * exists.
 */
#include "blocks/lights/LightBeam.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// An open cone from the apex at the origin to a ring at z = length, both windings (seen from
// inside and outside).
std::shared_ptr<Mesh> Cone(float length, float radius) {
    constexpr int kSides = 16;
    std::vector<Vector3> vertices{Vector3::zero};
    for (int i = 0; i < kSides; ++i) {
        const float a = float(i) * 2.0f * Mathf::PI / float(kSides);
        vertices.emplace_back(std::cos(a) * radius, std::sin(a) * radius, length);
    }
    std::vector<int> triangles;
    for (int i = 0; i < kSides; ++i) {
        // Vertex 0 is the apex, so ring vertices start at 1. The modulo closes the cone: for i =
        // 15, a is 16 and b is 1.
        const int a = 1 + i, b = 1 + (i + 1) % kSides;
        triangles.insert(triangles.end(), {0, a, b, 0, b, a});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("LightBeam");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace

void LightBeam::SetColor(const ::Color& color) {
    color_ = color;
    ApplyColor();
}

void LightBeam::ApplyColor() {
    // The paint's own alpha is replaced by kAlpha, so an opaque colour still gives a faint beam.
    if (MeshRenderer* r = cone_.get())
        if (auto m = r->material()) m->SetColor(::Color(color_.r, color_.g, color_.b, kAlpha));
}

void LightBeam::OnEnable() {
    if (!cone_) {
        // A copy of the lamp (Instantiate) brings its cone along; look for it before making one.
        if (Transform* child = transform()->Find("BeamCone")) cone_ = child->GetComponent<MeshRenderer>();
    }
    if (!cone_) {
        const Light* light = GetComponent<Light>();
        // A quarter of the range, capped at 3: range 8 gives 2, range 20 gives 3. Measured only
        // when the cone is made, so later changes to the Light do not resize it.
        const float length = light ? std::min(light->range * 0.25f, 3.0f) : 2.0f;
        // Half the opening angle, as the ring radius is length * tan(half). Without a spot light
        // 40 degrees is assumed: half is 20, and a length of 2 gives a radius of about 0.73.
        const float half = (light && light->type == LightType::Spot ? light->spotAngle : 40.0f) * 0.5f;
        GameObject* go = GameObject::Create("BeamCone", transform());
        go->AddComponent<MeshFilter>()->SetSharedMesh(Cone(length, length * std::tan(half * Mathf::Deg2Rad)));
        auto material = std::make_shared<Material>();
        material->SetShader("Unlit/Transparent");
        material->SetRenderQueue(Material::kTransparentQueue);
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        cone_ = renderer;
    }
    // cone_ is set on either path by now; this undoes the disabling done in OnDisable.
    cone_->SetEnabled(true);
    ApplyColor();
}

void LightBeam::OnDisable() {
    if (MeshRenderer* r = cone_.get()) r->SetEnabled(false);
}
