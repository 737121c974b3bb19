/*
 * Builds hand-held models from primitive meshes and places them in the view's local space. Hand
 * makes an empty, hidden holder posed by PutInHand, and PotatoGun fills such a holder with
 * coloured parts, a muzzle point and a short spark effect. Both return inactive objects, so the
 * caller decides when they appear.
 */
#include "app/HandModels.h"

#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// Each part gets a material of its own, so recolouring one leaves the others alone. Position and
// turn are relative to the parent.
GameObject* Part(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh, const Color& colour,
                 const Vector3& at, const Quaternion& turn = Quaternion::identity) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalRotation(turn);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<Material>();
    material->SetColor(colour);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

}  // namespace

// Aims the object's forward axis at the point kConvergence ahead on the parent's z axis, so a
// model held off to the side still points at the middle of the view. This holds only if t is a
// direct child of the view, since both values are local.
void HandModels::PutInHand(Transform& t) {
    t.SetLocalPosition(kHandPosition);
    t.SetLocalRotation(Quaternion::LookRotation(Vector3(0, 0, kConvergence) - kHandPosition));
}

GameObject* HandModels::Hand(const char* name, Transform* view) {
    GameObject* hand = GameObject::Create(name, view);
    PutInHand(*hand->transform());
    hand->SetActive(false);
    return hand;
}

GameObject* HandModels::PotatoGun(Transform* view) {
    GameObject* gun = Hand("PotatoGunHand", view);
    Transform* t = gun->transform();
    // Scales the children too, so the sizes and offsets below are before scaling: the muzzle's 0.3
    // ends up 0.18 ahead of the hand.
    t->SetLocalScale(Vector3::one * 0.6f);  // a hand gun, not the placeable one
    const Quaternion alongZ = Quaternion::Euler(90, 0, 0);  // the cylinders' axis turned forward
    const Color metal(0.25f, 0.3f, 0.28f, 1), wood(0.45f, 0.28f, 0.14f, 1), potato(0.72f, 0.55f, 0.3f, 1);
    Part(t, "Barrel", Primitives::Cylinder(0.035f, 0.34f, 16), metal, {0, 0.02f, 0.12f}, alongZ);
    Part(t, "Body", Primitives::Cube({0.09f, 0.1f, 0.2f}), metal, {0, 0, -0.08f});
    Part(t, "Grip", Primitives::Cube({0.05f, 0.12f, 0.06f}), wood, {0, -0.09f, -0.12f}, Quaternion::Euler(-15, 0, 0));
    Part(t, "Hopper", Primitives::Sphere(0.05f, 12, 8), potato, {0, 0.08f, -0.06f});
    GameObject* muzzle = GameObject::Create("Muzzle", t);
    muzzle->transform()->SetLocalPosition({0, 0.02f, 0.3f});
    GameObject* flash = GameObject::Create("MuzzleEffect", t);
    // Both objects share the gun as parent, so copying the local position puts the flash exactly
    // on the muzzle.
    flash->transform()->SetLocalPosition(muzzle->transform()->localPosition());
    auto* sparks = flash->AddComponent<ParticleSystem>();
    // One burst per play: 240 particles a second for 0.05 s gives 12, which matches maxParticles.
    // Raising the rate or duration alone would hit that cap.
    sparks->main.loop = false;
    sparks->main.duration = 0.05f;
    sparks->main.startLifetime = 0.12f;
    sparks->main.startSpeed = 2.5f;
    sparks->main.startSize = 0.05f;
    sparks->main.startColor = Color(1.0f, 0.8f, 0.3f, 1);
    sparks->main.maxParticles = 12;
    sparks->emission.rateOverTime = 240;
    // Inactive separately from the gun, so showing the gun does not set off the flash.
    flash->SetActive(false);
    return gun;
}
