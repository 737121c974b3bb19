/*
 * Builds the tutorial's overlay canvas, its two arrows and the TutorialManager, then hands the
 * pieces over by filling the manager's Parts. Taps, leave clicks and slider changes travel from
 * the controls to the manager through listeners that hold a Ref to it. In the other direction the
 * manager gets three ways to reach controls made elsewhere: a table of names, finder functions for
 * the engine popup, and a lookup for inventory item buttons. Everything on the overlay starts
 * hidden, because the panel that holds it is switched off once it is filled.
 */
#include "app/TutorialSceneContent.h"

#include <memory>

#include "app/DependencyInjector.h"
#include "app/inventory/InventoryPopup.h"
#include "app/services/Localization.h"
#include "core/input/Axes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"

namespace {

// A key with no translation is shown as the key itself, so a gap in the language data appears on
// screen as, say, "Tutorial.Leave" and not as an empty button.
std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }

// A child of the engine setup popup, found while the popup is shown.
GameObject* InEnginePopup(const char* child) {
    // Looked up afresh on each call, so no pointer to the popup or its child is kept between
    // calls. Null comes back when either of them isn't found, and callers must check for it.
    GameObject* popup = GameObject::Find("EngineSetupPopup");
    Transform* found = popup ? popup->transform()->Find(child) : nullptr;
    return found ? found->gameObject() : nullptr;
}

// Keeps the tutorial's slider over the engine popup's while both are shown.
class TutorialSliderCover final : public Behaviour {
public:
    // Follows the popup's slider for as long as it can be found; without it the cover stays where
    // it was last put.
    void LateUpdate() override {
        if (GameObject* slider = InEnginePopup("Slider")) TutorialControls::MoveOver(*gameObject(), *slider);
    }
};

// A solid orange block of the given size, with a mesh and material of its own. It has no parent,
// so it belongs to the world and not to the overlay canvas, and hiding the panel doesn't hide it.
GameObject* Arrow(const char* name, const Vector3& size) {
    GameObject* arrow = GameObject::Create(name);
    arrow->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube(size));
    auto material = std::make_shared<Material>();
    material->SetColor("_Color", Color(1.0f, 0.55f, 0.1f, 1));
    arrow->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    arrow->SetActive(false);
    return arrow;
}

}  // namespace

// The injector's PlayerTransform and InventoryPopup are read once while building, so both must be
// set before this is called.
TutorialManager* TutorialSceneContent::Build(DependencyInjector& injector) {
    GameObject* canvasObject = GameObject::Create("TutorialCanvas");
    canvasObject->AddComponent<RectTransform>();
    // Over the build screen and its popups: the tap button lies on their controls.
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(50);
    GameObject* panel = GameObject::Create("TutorialPanel", canvasObject->transform());
    panel->AddComponent<RectTransform>()->Stretch();

    GameObject* managerObject = GameObject::Create("TutorialManager");
    auto* manager = managerObject->AddComponent<TutorialManager>();
    // The listeners below capture this Ref and not the raw pointer: a tap that arrives after the
    // manager is gone finds null and does nothing.
    Ref<TutorialManager> ref(manager);

    Button* leave = UiLayout::MakeButton(panel->transform(), "LeaveTutorialButton", "Label", Translate("Tutorial.Leave"),
                                         {0, 1}, {20, -20}, {220, 40}, Color(0.6f, 0.2f, 0.2f, 1));
    leave->onClick.AddListener([ref] {
        if (TutorialManager* m = ref.get()) m->OnLeaveTutorialButton();
    });

    // The hand under the overlay tap button: a ring round the control to tap, with its caption.
    GameObject* hand = UiLayout::Box(panel->transform(), "TutorialHand", {0, 0}, {0, 0}, {80, 80},
                                     Color(1.0f, 0.75f, 0.2f, 0.35f));
    // The ring, its band and its caption take no raycasts. Otherwise they would catch the tap
    // meant for the control they point at.
    hand->GetComponent<Image>()->SetRaycastTarget(false);
    auto* handHint = hand->AddComponent<TutorialHand>();
    // On a dark band: the studio's floor is as light as the text.
    GameObject* band = UiLayout::Box(hand->transform(), "TutorialHandCaptionBand", {0.5f, 1}, {0, 64}, {300, 30},
                                     Color(0.1f, 0.1f, 0.12f, 0.75f));
    band->GetComponent<Image>()->SetRaycastTarget(false);
    Text* caption = UiLayout::Label(band->transform(), "TutorialHandCaption", "", {0.5f, 0.5f}, {0, 0}, {300, 30}, 18);
    caption->SetRaycastTarget(false);
    caption->SetAlignment(TextAnchor::MiddleCenter);
    // The texts are translated once, here; a language change after the build doesn't reach them.
    handHint->Caption = caption;
    handHint->CaptionBand = band->GetComponent<RectTransform>();
    handHint->Captions = {{"TapButton", Translate("Tutorial.TapHint")},
                          {"MoveJoystick", Translate("Tutorial.MoveHint")},
                          {"RotateLookTouchPad", Translate("Tutorial.LookHint")},
                          {"MoveSlider", Translate("Tutorial.SliderHint")}};
    hand->SetActive(false);

    GameObject* tap = UiLayout::Box(panel->transform(), "TutorialTapButton", {0, 0}, {0, 0}, {80, 80},
                                    Color(1.0f, 0.85f, 0.3f, 0.25f));
    // Down, click and up are passed on separately, so the manager can tell a press that is being
    // held from a finished tap.
    auto* tapButton = tap->AddComponent<Button>();
    tapButton->onPointerDown.AddListener([ref] {
        if (TutorialManager* m = ref.get()) m->OnTapButtonDown();
    });
    tapButton->onClick.AddListener([ref] {
        if (TutorialManager* m = ref.get()) m->OnTapButtonClick();
    });
    tapButton->onPointerUp.AddListener([ref] {
        if (TutorialManager* m = ref.get()) m->OnTapButtonUp();
    });
    // The label lies over the button and would take the press itself if it accepted raycasts.
    UiLayout::Label(tap->transform(), "TutorialTapLabel", Translate("Tutorial.Tap"), {0.5f, 0.5f}, {0, 0}, {80, 24}, 14)
        ->SetRaycastTarget(false);
    tap->SetActive(false);

    GameObject* sliderObject = UiLayout::Box(panel->transform(), "TutorialSlider", {0.5f, 0.5f}, {0, 0}, {300, 24},
                                             Color(1.0f, 0.75f, 0.2f, 0.5f));
    auto* slider = sliderObject->AddComponent<Slider>();
    // The value runs from 0 to 10 in whole steps, though it reaches the manager as a float. The
    // range is set before the listener is added, so a value changed by this setup isn't reported
    // as the player's.
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->onValueChanged.AddListener([ref](float value) {
        if (TutorialManager* m = ref.get()) m->OnSliderValueChange(value);
    });
    sliderObject->AddComponent<TutorialSliderCover>();
    sliderObject->SetActive(false);
    // The hand, tap button and slider are also switched off one by one above, so activating the
    // panel alone shows just the leave button.
    panel->SetActive(false);

    // The manager's object is active from its creation, so its component is added before these
    // parts exist. Code in its Awake can't count on them.
    TutorialSceneParts& parts = manager->Parts;
    parts.TutorialPanel = panel;
    parts.TapButton = tap;
    parts.HandAnimation = handHint;
    parts.TutorialSlider = sliderObject;
    parts.Arrow = Arrow("TutorialArrow", {0.12f, 0.5f, 0.12f});
    parts.ArrowSimple = Arrow("TutorialPointer", {0.1f, 0.3f, 0.1f});
    // The names are copied into strings, since this Axes object ends with the function.
    const Axes axes;
    parts.MoveJoystickName = std::string(axes.moveJoystick);
    parts.LookTouchpadName = std::string(axes.lookTouchpad);
    parts.PlayerTransform = injector.PlayerTransform;
    // The script's names for the build screen's controls.
    parts.ObjectNames = {
        {"RotateButton", "RotateCW"},
        {"QuickSlot1", "QuickAccessButton0"},
        {"QuickSlot2", "QuickAccessButton1"},
        {"QuickSlot3", "QuickAccessButton2"},
        {"QuickSlot4", "QuickAccessButton3"},
        {"QuickSlot5", "QuickAccessButton4"},
        {"SwitchQuickSlotsTab", "QuickAccessRowSwitcher"},
        {"CloseInventoryButton", "InventoryCloseButton"},
        {"EquipButton", "AddToQuickAccessButton"},
        {"InventoryQuickAccessSwitchTabButton", "InventoryRowSwitcher"},
        {"UseButton", "Place"},
        {"DeleteButton", "Delete"},
    };
    // "Slider" and "Close" are too general to search the whole scene for, so these two are looked
    // up inside the engine popup at the moment they are asked for.
    parts.Finders = {
        {"SetupEngineSlider", [] { return InEnginePopup("Slider"); }},
        {"SetupEngineCloseButton", [] { return InEnginePopup("Close"); }},
    };
    Ref<InventoryPopup> inventory = injector.InventoryPopup;
    // "DriverSeat" and "Engine" match exactly, including case; every other string, "Wheel" among
    // them, gives the wheel's button. The result is null when the popup is gone or has no button
    // for the item.
    parts.ItemButton = [inventory](const std::string& type) -> GameObject* {
        const InventoryPopup* popup = inventory.get();
        const ItemType item = type == "DriverSeat" ? ItemType::DriverSeat
                              : type == "Engine"   ? ItemType::Engine
                                                   : ItemType::Wheel;
        Button* button = popup ? popup->GetItemButton(item) : nullptr;
        return button ? button->gameObject() : nullptr;
    };
    return manager;
}
