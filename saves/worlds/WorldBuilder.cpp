/*
 * Turns a world description into scene objects: a ground parent with one box child per terrain
 * piece, then a spawn point, a directional sun and a sky. The boxes sit in the ground's frame and
 * follow GroundPosition, while the spawn pose is set in world space.
 */
#include "saves/worlds/WorldBuilder.h"

#include "core/Root.h"
#include "core/components/TerrainRootProxy.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "saves/AssignGroundRoot.h"
#include "saves/worlds/WorldSky.h"

GameObject* WorldBuilder::Build(const WorldDescription& world) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Terrain");
    ground->transform()->SetPosition(world.GroundPosition);
    // One material serves all boxes, so a change to it shows on the whole terrain.
    auto surface = std::make_shared<Material>();
    surface->SetName(world.Name + "Ground");
    surface->SetColor("_Color", world.GroundColor);
    for (const WorldGroundBox& shape : world.Ground) {
        GameObject* box = GameObject::Create(shape.Name.empty() ? "GroundBox" : shape.Name, ground->transform());
        box->SetTag("Terrain");
        // Relative to the ground: SpaceWorld's platform has centre y -0.5 and ground y 45.48224,
        // so its centre lies at 44.98224 and its top at 45.48224.
        box->transform()->SetLocalPosition(shape.Center);
        box->transform()->SetLocalRotation(shape.Rotation);
        // Static collider (no body above it); the box keeps unit scale so the grid is not scaled.
        box->AddComponent<BoxCollider>()->SetSize(shape.Size);
        // The mesh is made at full size to match the collider, since the transform does not scale
        // it.
        box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube(shape.Size));
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(surface);
        // Leads the placement preview from the collider to the ground's grid.
        box->AddComponent<TerrainRootProxy>()->Root = ground;
    }
    ground->AddComponent<Root>();
    ground->AddComponent<AssignGroundRoot>();

    GameObject* spawn = GameObject::Create("SpawnPoint");
    // Not relative to the ground, so a description that moves GroundPosition has to move
    // SpawnPosition as well.
    spawn->transform()->SetPosition(world.SpawnPosition);
    spawn->transform()->SetRotation(world.SpawnRotation);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(world.SunEuler));
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = world.SunColor;
    light->intensity = world.SunIntensity;

    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<WorldSky>()->SkyColor = world.SkyColor;
    return ground;
}
