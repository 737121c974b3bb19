/*
 * Builds a small showcase scene entirely in code, with no asset files read here. Registering only
 * stores a builder; loading the scene runs Build, which creates the camera, light, ground, boxes,
 * wire, sign and screen, and hands the sun, the spinning box's component and the camera to
 * BuildUi. The UI then drives those objects through listeners. The listeners for the spin, light
 * and sky controls hold Ref handles and test them on every call, while the reset button looks its
 * camera up when it is clicked.
 */
#include "desktop/DemoScene.h"

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "player/cameras/CameraFly.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"

namespace {

// Turns its object about Y while `spinning`.
class Spin final : public Behaviour {
public:
    // Starts true to agree with the toggle BuildUi creates already switched on; change both
    // together. Clearing it leaves the box at its current angle.
    bool spinning = true;
    float degreesPerSecond = 30.0f;
    void Update() override {
        // Scaling by the frame time keeps the speed the same at any frame rate: at 60 frames a
        // second each step is 0.5 degrees, so a full turn takes 12 seconds.
        if (spinning) transform()->Rotate(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f);
    }
};

// Makes a 64 x 64 board with `cells` squares along each side. The square at pixel (0, 0) gets `b`
// and its neighbours get `a`. With `cutOut` the `a` squares become fully transparent and keep
// their red, green and blue.
std::shared_ptr<Texture2D> Checker(Color32 a, Color32 b, int cells, bool cutOut) {
    auto tex = std::make_shared<Texture2D>(64, 64);
    tex->SetName("Checker");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Integer division turns a pixel into a cell index, and the parity of the two indices
            // picks the colour. With 4 cells, x = 20 and y = 0 give 80 / 64 = 1 and 0, an odd sum,
            // so the pixel takes `a`.
            const bool odd = ((x * cells / 64) + (y * cells / 64)) % 2 == 1;
            Color32 c = odd ? a : b;
            if (cutOut && odd) c.a = 0;
            tex->SetPixel32(x, y, c);
        }
    // Called once, after the last pixel is written, so the finished board is applied in one go.
    tex->Apply();
    return tex;
}

// The mesh and material are shared, not cloned here, so one cube mesh serves many boxes and a
// change to a material shows on every box that uses it.
GameObject* Box(const std::string& name, const Vector3& position, std::shared_ptr<Material> material,
                const std::shared_ptr<Mesh>& mesh) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

// The name matters beyond labelling: Build makes the box names in the row from it, so "Wood" leads
// to an object called "WoodBox".
std::shared_ptr<Material> Coloured(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Standard");
    m->SetName(name);
    m->SetColor(c);
    return m;
}

using UiLayout::Place;

// `sun` must not be null, because its intensity is read while the slider is set up. `spinner` and
// `camera` are only wrapped in Refs here and are tested when their controls change.
void BuildUi(Light* sun, Spin* spinner, Camera* camera) {
    GameObject* canvasObject = GameObject::Create("DemoCanvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();

    GameObject* panel = GameObject::Create("DemoPanel", root);
    // The rows inside are placed by hand. The last one, the name field, starts 182 down and is 30
    // tall, so it ends at 212 of the 230 available; another row needs a taller panel.
    Place(panel, {0, 1}, {16, -16}, {300, 230});
    panel->AddComponent<Image>()->SetColor(Color(0.05f, 0.07f, 0.1f, 0.7f));

    GameObject* title = GameObject::Create("Title", panel->transform());
    Place(title, {0, 1}, {12, -8}, {280, 30});
    auto* text = title->AddComponent<Text>();
    text->SetFontSize(18);
    text->SetText("<b>Brickmor</b> <color=#ffcc66>desktop demo</color>");

    GameObject* hint = GameObject::Create("Hint", panel->transform());
    Place(hint, {0, 1}, {12, -36}, {280, 20});
    auto* hintText = hint->AddComponent<Text>();
    hintText->SetFontSize(12);
    hintText->SetColor(Color(0.8f, 0.85f, 0.9f, 1));
    hintText->SetText("WASD: fly, mouse: look, Shift: faster, Space: keep height.");

    GameObject* toggleObject = GameObject::Create("SpinToggle", panel->transform());
    Place(toggleObject, {0, 1}, {12, -66}, {24, 24});
    auto* toggle = toggleObject->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    // The listener outlives this function and may outlive the box, so it keeps a Ref instead of
    // the raw pointer and does nothing when no Spin is behind it.
    Ref<Spin> spin(spinner);
    toggle->onValueChanged.AddListener([spin](bool on) {
        if (Spin* s = spin.get()) s->spinning = on;
    });
    GameObject* toggleLabel = GameObject::Create("SpinLabel", panel->transform());
    Place(toggleLabel, {0, 1}, {44, -68}, {200, 20});
    toggleLabel->AddComponent<Text>()->SetText("Spin the glass box");

    GameObject* sliderObject = GameObject::Create("LightSlider", panel->transform());
    Place(sliderObject, {0, 1}, {12, -104}, {200, 20});
    auto* slider = sliderObject->AddComponent<Slider>();
    // The range is widened before the value goes in, so an intensity of up to 2 already fits when
    // it arrives.
    slider->SetMaxValue(2.0f);
    slider->SetValueWithoutNotify(sun->intensity);
    Ref<Light> light(sun);
    // A dial that shows the light's strength.
    GameObject* dialObject = GameObject::Create("LightDial", panel->transform());
    Place(dialObject, {0, 1}, {230, -96}, {36, 36});
    auto* dial = dialObject->AddComponent<Image>();
    dial->SetType(Image::Type::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetColor(Color(1.0f, 0.8f, 0.3f, 1));
    // The value above was set without notifying, and the listener is not attached yet, so the
    // dial's first fill has to be set by hand. With a slider minimum of 0, an intensity of 1 out
    // of 2 fills half the dial.
    dial->SetFillAmount(slider->normalizedValue());
    Ref<Image> dialRef(dial);
    Ref<Slider> sliderRef(slider);
    // The light takes the slider's raw value, while the dial needs a fraction from 0 to 1 and so
    // asks the slider for its normalized value. Each target is tested separately, so the light
    // still follows if the dial is gone.
    slider->onValueChanged.AddListener([light, dialRef, sliderRef](float v) {
        if (Light* l = light.get()) l->intensity = v;
        if (Image* d = dialRef.get(); d && sliderRef) d->SetFillAmount(sliderRef->normalizedValue());
    });

    GameObject* skyObject = GameObject::Create("SkyDropdown", panel->transform());
    Place(skyObject, {0, 1}, {12, -142}, {150, 28});
    auto* sky = skyObject->AddComponent<Dropdown>();
    // The order of these names must match the `skies` table in the listener, which is indexed by
    // the chosen option. A fourth option needs a fourth colour.
    sky->AddOptions({"Day", "Dusk", "Night"});
    Ref<Camera> cameraRef(camera);
    sky->onValueChanged.AddListener([cameraRef](int v) {
        // The first entry repeats the background Build gives the camera, so choosing "Day" brings
        // back the opening sky.
        static const Color skies[] = {{0.55f, 0.72f, 0.9f, 1}, {0.85f, 0.5f, 0.35f, 1}, {0.05f, 0.06f, 0.15f, 1}};
        if (Camera* c = cameraRef.get()) c->backgroundColor = skies[v];
    });

    GameObject* nameObject = GameObject::Create("NameField", panel->transform());
    Place(nameObject, {0, 1}, {12, -182}, {276, 30});
    auto* name = nameObject->AddComponent<InputField>();
    name->SetPlaceholder("Type a label for the sign...");
    name->SetCharacterLimit(24);
    name->onValueChanged.AddListener([](const std::string& text) {
        if (GameObject* label = GameObject::Find("Label"))
            if (auto* mesh = label->GetComponent<TextMesh>()) mesh->text = text.empty() ? "Brickmor Sandbox" : text;
    });

    // Parented to the canvas and not to the panel, so it sits in the opposite corner of the
    // screen.
    GameObject* buttonObject = GameObject::Create("ResetButton", root);
    Place(buttonObject, {1, 0}, {-16, 16}, {160, 40});
    auto* button = buttonObject->AddComponent<Button>();
    GameObject* buttonLabel = GameObject::Create("Label", buttonObject->transform());
    auto* labelRect = buttonLabel->AddComponent<RectTransform>();
    labelRect->Stretch();
    auto* label = buttonLabel->AddComponent<Text>();
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetText("Reset camera");
    // These numbers repeat the starting pose in Build and must be changed with it. The position is
    // set first because LookAt works out the direction from where the camera stands.
    button->onClick.AddListener([] {
        if (Camera* c = Camera::main()) {
            c->transform()->SetPosition({0, 5, -13});
            c->transform()->LookAt(Vector3(0, 1, 0));
        }
    });
}

}  // namespace

// Nothing is created at this point; Build runs when the scene manager loads the scene by this
// name.
void DemoScene::Register() { SceneManager::RegisterScene(std::string(kName), [] { Build(); }); }

void DemoScene::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // Sets this camera apart from the TV camera below, which gets no tag; the reset button asks
    // for the main camera.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color(0.55f, 0.72f, 0.9f, 1.0f);
    cameraObject->transform()->SetPosition({0, 5, -13});
    cameraObject->transform()->LookAt(Vector3(0, 1, 0));
    // Scene values of the fly camera: walking pace, Shift builds up to a run over a few seconds.
    auto* fly = cameraObject->AddComponent<CameraFly>();
    fly->mainSpeed = 6.0f;
    fly->shiftAdd = 8.0f;
    fly->maxShift = 30.0f;
    fly->camSens = 0.25f;

    GameObject* sunObject = GameObject::Create("Sun");
    // A directional light has a direction but no meaningful place, so only the rotation is set.
    sunObject->transform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
    auto* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->intensity = 1.0f;
    sun->color = Color(1.0f, 0.96f, 0.88f, 1.0f);

    auto ground = Coloured("Ground", Color(0.45f, 0.55f, 0.4f, 1));
    ground->SetMainTexture(Checker(Color32(255, 255, 255, 255), Color32(220, 225, 215, 255), 8, false));
    // The board has 8 cells and repeats 10 times, which makes 80 squares along each texture axis.
    ground->SetMainTextureScale({10, 10});
    GameObject* groundObject = Box("Ground", {0, 0, 0}, ground, Primitives::Plane(60, 60));
    (void)groundObject;

    const auto cube = Primitives::Cube();
    // One box per material kind, in a row.
    auto wood = Coloured("Wood", Color(0.6f, 0.4f, 0.22f, 1));
    auto stone = Coloured("Stone", Color(0.55f, 0.55f, 0.58f, 1));
    auto metal = Coloured("Metal", Color(0.75f, 0.78f, 0.82f, 1));
    auto textured = Coloured("Textured", Color::white);
    textured->SetMainTexture(Checker(Color32(200, 60, 40, 255), Color32(250, 240, 220, 255), 4, false));
    auto painted = std::make_shared<Material>("Paintable");
    painted->SetName("Painted");
    painted->SetColor(Color(0.3f, 0.3f, 0.3f, 1));
    painted->SetColor("_SecondaryColor", Color(0.1f, 0.45f, 0.95f, 1));
    painted->SetTexture("_Colormap", Checker(Color32(255, 255, 255, 255), Color32(0, 0, 0, 255), 2, false));
    auto glowing = Coloured("Glowing", Color(0.2f, 0.05f, 0.05f, 1));
    glowing->SetColor("_EmissionColor", Color(1.0f, 0.35f, 0.1f, 1));
    auto cutOut = Coloured("CutOut", Color(0.9f, 0.9f, 0.3f, 1));
    // Both colours are white, so the pattern lives in the alpha channel alone: half the squares
    // are holes and the material colour tints the rest.
    cutOut->SetMainTexture(Checker(Color32(255, 255, 255, 255), Color32(255, 255, 255, 255), 4, true));
    cutOut->SetRenderQueue(Material::kAlphaTestQueue);
    auto glass = Coloured("Glass", Color(0.6f, 0.85f, 1.0f, 0.35f));
    // Blending needs whatever lies behind the surface to be drawn already, so glass goes in the
    // transparent queue. Its colour's alpha of 0.35 sets how much shows through.
    glass->SetRenderQueue(Material::kTransparentQueue);
    auto unlit = std::make_shared<Material>("Unlit/Color");
    unlit->SetColor(Color(1.0f, 0.2f, 0.8f, 1));

    // The order here is the order of the row from left to right. `glass` must stay in the list,
    // since the loop finds the box to spin by comparing with it; without it `spinner` stays null
    // and the toggle has nothing to turn.
    const std::shared_ptr<Material> kinds[] = {wood, stone, metal, textured, painted, glowing, cutOut, glass, unlit};
    float x = -8.0f;
    Spin* spinner = nullptr;
    for (const auto& m : kinds) {
        // Nine boxes, two units apart, run from x = -8 to x = 8; glass is the eighth, at x = 6. A
        // height of 0.5 rests a one-unit cube on the ground at y = 0.
        GameObject* box = Box(m->name() + "Box", {x, 0.5f, 0}, m, cube);
        if (m == glass) spinner = box->AddComponent<Spin>();
        x += 2.0f;
    }
    // A small stack, so the light and shading read as depth.
    for (int i = 0; i < 3; ++i) Box("Stack" + std::to_string(i), {-3.0f + float(i) * 0.3f, 0.5f + float(i), 3.0f}, stone, cube);

    // A wire between the first and last box.
    GameObject* wireObject = GameObject::Create("Wire");
    auto* wire = wireObject->AddComponent<LineRenderer>();
    // The ends match the x of the first and last boxes, so these points must move if the row grows
    // or its spacing changes.
    wire->SetPositions({{-8, 1.2f, 0}, {-4, 2.5f, 0.5f}, {0, 2.8f, 0.5f}, {4, 2.5f, 0.5f}, {8, 1.2f, 0}});
    wire->startWidth = wire->endWidth = 0.08f;
    wire->startColor = Color(1, 0.9f, 0.2f, 1);
    wire->endColor = Color(1, 0.3f, 0.1f, 1);
    auto wireMaterial = std::make_shared<Material>("Unlit/Color");
    wire->SetSharedMaterial(wireMaterial);

    GameObject* labelObject = GameObject::Create("Label");
    labelObject->transform()->SetPosition({0, 3.6f, 0});
    auto* label = labelObject->AddComponent<TextMesh>();
    label->text = "Brickmor Sandbox";
    label->anchor = TextAnchor::MiddleCenter;
    label->alignment = TextAlignment::Center;
    label->characterSize = 0.25f;
    label->color = Color(0.1f, 0.1f, 0.15f, 1);

    // A screen showing a second camera's picture.
    auto picture = std::make_shared<RenderTexture>(256, 256, 24);
    GameObject* tvCameraObject = GameObject::Create("TvCamera");
    tvCameraObject->transform()->SetPosition({6, 4, -6});
    tvCameraObject->transform()->LookAt(Vector3(0, 0.5f, 0));
    auto* tvCamera = tvCameraObject->AddComponent<Camera>();
    // The camera draws into this texture, and the screen's material below uses the same one, which
    // is how its picture reaches the quad.
    tvCamera->targetTexture = picture;
    tvCamera->backgroundColor = Color(0.1f, 0.1f, 0.2f, 1);
    auto screenMaterial = std::make_shared<Material>("Unlit/Texture");
    screenMaterial->SetMainTexture(picture);
    // A quad faces -Z: towards the main camera.
    Box("TvScreen", {5, 2.2f, 4}, screenMaterial, Primitives::Quad(3.2f, 2.0f));

    // Comes last because it needs the light, the spinner and the camera to exist.
    BuildUi(sun, spinner, camera);
}
