/*
 * Builds the sea map scene in code: camera, light, drag plane, sea tiles, interface and Back
 * button. Open registers Build under the scene's name on first use and then loads it. Within Build
 * the order matters, because ProjManager looks up the canvas, the event system and the tile loader
 * when it wakes, so these are created before it. After that ProjManager adds the camera
 * controller, and the Back button loads the menu scene.
 */
#include "app/SeaMapScene.h"

#include <memory>

#include "app/ProjManager.h"
#include "app/UIEventController.h"
#include "app/menus/MenuScene.h"
#include "app/services/Localization.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiLayout.h"
#include "player/PlayerLayers.h"
#include "player/driving/ButtonKeyboard.h"
#include "player/sea/SeaLoadManager.h"

namespace {

// The English text stands in when the key has no translation, so a label is not left blank.
std::string Translated(const char* key, const char* english) { return Localization::Translate(key).value_or(english); }

std::shared_ptr<Material> Coloured(const Color& colour) {
    auto material = std::make_shared<Material>();
    material->SetColor(colour);
    return material;
}

// One tile of sea, 110 across, with a square of buoys on it so that a pan is seen moving.
GameObject* TileTemplate() {
    GameObject* tile = GameObject::Create("SeaTile");
    tile->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Plane(110, 110));
    tile->AddComponent<MeshRenderer>()->SetSharedMaterial(Coloured(Color(0.1f, 0.35f, 0.6f, 1)));
    const auto buoyMesh = Primitives::Cylinder(1.0f, 1.0f);
    const auto buoyPaint = Coloured(Color(0.95f, 0.45f, 0.1f, 1));
    // Offsets run -44, -22, 0, 22, 44 on both axes, 25 buoys in all. With tiles set 110 apart, the
    // next tile's first row falls at 110 - 44 = 66, again 22 past the last one, so the grid runs
    // on without a visible seam.
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            GameObject* buoy = GameObject::Create("Buoy", tile->transform());
            buoy->AddComponent<MeshFilter>()->SetSharedMesh(buoyMesh);
            buoy->AddComponent<MeshRenderer>()->SetSharedMaterial(buoyPaint);
            buoy->transform()->SetLocalPosition({22.0f * float(i), 0.5f, 22.0f * float(j)});
        }
    }
    // The template itself must not show up as a tile in the scene.
    tile->SetActive(false);
    return tile;
}

void Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // No controller is added here: ProjManager::Start puts it on the main camera.
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 30;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.05f, 0.2f, 0.35f, 1);
    GameObject* sun = GameObject::Create("Directional Light");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->transform()->SetLocalEulerAngles({60, 30, 0});

    // The plane the fingers' rays meet; the map camera keeps it under the point it looks at.
    GameObject* plane = GameObject::Create("DragPlane");
    // The plane has a layer of its own, so a drag ray can be limited to it.
    plane->SetLayer(PlayerLayers::Of(PlayerLayers::CameraDragLayer));
    plane->AddComponent<BoxCollider>()->SetSize({1000, 0.01f, 1000});

    // ProjManager::Awake searches for this object by name and logs a warning if it is absent, so
    // it has to exist before the manager's components are added.
    GameObject::Create(std::string(EventSystem::kObjectName))->AddComponent<EventSystem>();
    GameObject* canvasObject = GameObject::Create("SeaUICanvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    // The setup looks for the sea interface when it wakes: after the canvas.
    GameObject* manager = GameObject::Create(ISeaViewSetup::kObjectName);
    // Added before ProjManager, whose ApplySeaSettings looks for the loader on the same object and
    // does nothing when there is none.
    auto* tiles = manager->AddComponent<SeaLoadManager>();
    tiles->seaObj = TileTemplate();
    auto* setup = manager->AddComponent<ProjManager>();
    setup->SeaLoadExtNum = 2;
    // Awake may already have passed on the default ring count of 1, so the settings are applied
    // again now that it is 2.
    setup->ApplySeaSettings();
    setup->dragPlane = plane->transform();
    // A pitch of 90 degrees points the view straight down at the sea.
    setup->cameraRotation = {90, 0, 0};
    GameObject* holder = GameObject::Create("UIEventController", canvas);
    holder->AddComponent<RectTransform>()->Stretch();
    GameObject* panel = GameObject::Create("dragPanel", holder->transform());
    panel->AddComponent<RectTransform>()->Stretch();
    // Alpha 0 keeps the panel invisible while it still stretches over the whole canvas.
    panel->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
    holder->AddComponent<UIEventController>();

    UiLayout::Label(canvas, "SeaMapTitle", Translated("SeaMap.Title", "Sea map"), {0.5f, 1}, {0, -20}, {600, 44}, 30)
        ->SetAlignment(TextAnchor::UpperCenter);
    UiLayout::Label(canvas, "SeaMapHint", Translated("SeaMap.Hint", "Drag to move the map, pinch or scroll to zoom"),
                    {0.5f, 1}, {0, -64}, {700, 28}, 18)
        ->SetAlignment(TextAnchor::UpperCenter);
    // Made after the stretched drag panel, so the button comes later among the canvas's children.
    Button* back = UiLayout::MakeButton(canvas, "SeaMapBackButton", "Label", Translated("Menu.Back", "Back"), {0, 0},
                                        {20, 20}, {180, 44}, Color(0.2f, 0.45f, 0.75f, 1));
    back->gameObject()->AddComponent<ButtonKeyboard>()->KeyCode = KeyCode::Escape;
    // The listener captures nothing, so it does not depend on Build's locals, which are gone by
    // the time of a click.
    back->onClick.AddListener([] { SceneManager::LoadScene(MenuScene::kName); });
}

}  // namespace

void SeaMapScene::Register() {
    SceneManager::RegisterScene(std::string(kName), [] { Build(); });
}

bool SeaMapScene::Open() {
    // The check lets Open be called again without registering the scene twice.
    if (!SceneManager::HasScene(kName)) Register();
    return SceneManager::LoadScene(kName);
}
