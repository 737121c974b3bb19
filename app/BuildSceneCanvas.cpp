/*
 * Builds the on-foot build screen in code: one canvas with the aim mark, tool buttons, setup
 * popups, inventory and menu, plus a separate root canvas for the driver's seat. Helper functions
 * make the boxes, labels, buttons and sliders; larger functions combine them into windows and wire
 * clicks to the popup components. What other code must reach is stored in the DependencyInjector,
 * so that object is both input and output. Its BuildController has to be set beforehand, because
 * two controls copy the reference while they are built. Creation order on the canvas matters too,
 * since later siblings are drawn over earlier ones.
 */
#include "app/BuildSceneCanvas.h"

#include <string>

#include "app/DependencyInjector.h"
#include "app/ingame/InGameMenu.h"
#include "app/blueprints/BlueprintScreens.h"
#include "app/StatsMan.h"
#include "app/services/Localization.h"
#include "app/ui/GameUI.h"
#include "app/ui/StretchButton.h"
#include "core/build/BuildController.h"
#include "app/inventory/InventoryPopup.h"
#include "app/inventory/QuickAccessInventoryPanel.h"
#include "app/services/Localization.h"
#include "app/shell/ShellServices.h"
#include "app/inventory/QuickAccessPanel.h"
#include "blocks/controller/Controller.h"
#include "blocks/controller/ControllerEditButtons.h"
#include "blocks/controller/ControllerRow.h"
#include "blocks/controller/ControllerSetupPopup.h"
#include "blocks/engines/EngineSetupPopup.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/engines/HoverEngineSetupPopup.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/engines/JetEngineSetupPopup.h"
#include "blocks/logic/Timer.h"
#include "blocks/logic/TimerSetupPopup.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/mortar/MortarSetupPopup.h"
#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldSetupPopup.h"
#include "blocks/sign/ColorPicker.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SignSetupPopup.h"
#include "blocks/sign/SpeechBlock.h"
#include "blocks/sign/SpeechSetupPopup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/sensor/SensorSetupPopup.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSetupPopup.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "player/PotatoGunModeButton.h"
#include "player/RotateButtons.h"
#include "player/driving/ButtonCarUIButton.h"
#include "player/driving/ButtonKeyboard.h"
#include "player/driving/CarUI.h"
#include "player/driving/SwitcherCarUIButton.h"

namespace {

// The fill of the windows, slightly see-through. The inventory window takes the same red, green
// and blue but sets alpha to 1.
const Color kPanel(0.07f, 0.09f, 0.12f, 0.92f);

// A caption from the translation table (the key itself where the table has none).
std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }
// The fill that MakeButton gives its buttons, also used for the voice dropdown so that it reads as
// a control.
const Color kControl(0.2f, 0.45f, 0.75f, 1);

using UiLayout::Box;
using UiLayout::Place;

// The anchor picks the parent's corner or edge that the position counts from, so with an anchor of
// {0.5, 1} a y of -40 lies 40 below the top. The object is named "Label" whatever its text;
// callers that need a distinct name rename it afterwards.
Text* Label(Transform* parent, const std::string& text, const Vector2& anchor, const Vector2& position,
            const Vector2& size, int fontSize = 16) {
    return UiLayout::Label(parent, "Label", text, anchor, position, size, fontSize);
}

// The caption is a child Text named "Label", which callers fetch through GetComponentInChildren
// when the words change later. The button comes back active and without a listener: hiding it and
// wiring its click are left to the caller.
Button* MakeButton(Transform* parent, const char* name, const std::string& caption, const Vector2& anchor,
                   const Vector2& position, const Vector2& size = {170, 36}) {
    return UiLayout::MakeButton(parent, name, "Label", caption, anchor, position, size, kControl);
}

// The slider hangs from the parent's top centre, so a caller that wants it elsewhere must
// re-anchor it, as ControllerPopup does. With `whole` set it stops at integers: 0 to 10 gives
// eleven positions. Without it the values between are reachable as well.
Slider* MakeSlider(Transform* parent, const Vector2& position, float lo, float hi, bool whole) {
    GameObject* go = Box(parent, "Slider", {0.5f, 1}, position, {300, 24}, Color(0.25f, 0.28f, 0.32f, 1));
    auto* slider = go->AddComponent<Slider>();
    slider->SetMinValue(lo);
    slider->SetMaxValue(hi);
    slider->SetWholeNumbers(whole);
    return slider;
}

// A centred window with its title and a close button (wired by the caller), inactive.
GameObject* Window(Transform* canvas, const char* name, const std::string& title, const Vector2& size,
                   bool keys = false) {
    GameObject* window = Box(canvas, name, {0.5f, 0.5f}, {0, 0}, size, kPanel);
    // With `keys` set, the title is followed by the translated key hint on the same line. The
    // label is 20 narrower than the window, so a 380 wide window has a 360 wide title with 10 free
    // on each side.
    Label(window->transform(), keys ? title + "   " + Translate("Build.WindowKeys") : title, {0.5f, 1}, {0, -10},
          {size.x - 20, 28}, 18);
    // Hidden before it is returned, so a caller adds the popup component to an inactive object and
    // can fill in its references before the window is first shown.
    window->SetActive(false);
    return window;
}

// A dimming layer over the whole canvas. It has to be created before its window, because later
// siblings are drawn on top: made afterwards, it would darken the window too. It is a sibling of
// the window and not a child, so showing or hiding one leaves the other as it is; that is why each
// popup is handed its own DarkBack.
GameObject* DarkBack(Transform* canvas, const char* name) {
    GameObject* back = GameObject::Create(name, canvas);
    back->AddComponent<RectTransform>()->Stretch();
    back->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.35f));
    back->SetActive(false);
    return back;
}

// One slider popup: the window, its dark background, slider, value text and close button.
template <class Popup>
Popup* SliderPopup(Transform* canvas, const char* name, const std::string& title, float lo, float hi, bool whole,
                   Ref<Text> Popup::*valueText) {
    GameObject* back = DarkBack(canvas, "DarkBack");
    GameObject* window = Window(canvas, name, title, {380, 170}, true);
    auto* popup = window->AddComponent<Popup>();
    popup->DarkBack = back;
    popup->Slider = MakeSlider(window->transform(), {0, -60}, lo, hi, whole);
    // `valueText` is a pointer to member, so one template can serve popups whose text field has
    // different names: for the engine it resolves to SpeedValueText, for the jet to
    // ThrustValueText. Besides that field a Popup type needs DarkBack, Slider and Close(). The
    // label starts empty.
    popup->*valueText = Label(window->transform(), "", {0.5f, 1}, {0, -92}, {300, 24});
    Ref<Popup> ref(popup);
    // The listener holds a Ref by value and asks it for the popup at each click, so it does not
    // depend on the local pointer and does nothing when the reference is empty. The other
    // listeners built here follow the same pattern.
    MakeButton(window->transform(), "Close", Translate("Build.Close"), {0.5f, 0}, {0, 12}, {120, 32})->onClick.AddListener([ref] {
        if (Popup* p = ref.get()) p->Close();
    });
    return popup;
}

// Wraps a popup for one device type in a function that accepts any Component, so the injector can
// store openers without knowing the device classes. Device is named at the call and Popup is
// deduced from the argument.
template <class Device, class Popup>
std::function<void(Component&)> Opener(Popup* popup) {
    Ref<Popup> ref(popup);
    return [ref](Component& device) {
        // Both conditions must hold: the popup still exists and the component really is a Device.
        // An opener made with Opener<GasEngine> and called with a Sensor gets null from the
        // dynamic_cast and opens nothing.
        Popup* p = ref.get();
        if (auto* d = dynamic_cast<Device*>(&device); p && d) p->ShowPopup(*d);
    };
}

// SliderPopup has room for one value, so this window is laid out by hand with two groups of
// caption, slider and value. The second group repeats the first 72 lower: -40, -62, -88 become
// -112, -134, -160. Move both together when changing the spacing.
TimerSetupPopup* TimerPopup(Transform* canvas) {
    GameObject* back = DarkBack(canvas, "DarkBack");
    GameObject* window = Window(canvas, "TimerSetupPopup", Translate("Build.Timer"), {380, 230});
    auto* popup = window->AddComponent<TimerSetupPopup>();
    popup->DarkBack = back;
    Label(window->transform(), Translate("Build.Timer.Seconds"), {0.5f, 1}, {0, -40}, {300, 20}, 14);
    popup->SecondsSlider = MakeSlider(window->transform(), {0, -62}, 0, 60, true);
    popup->SecondsValueText = Label(window->transform(), "", {0.5f, 1}, {0, -88}, {300, 20});
    Label(window->transform(), Translate("Build.Timer.Ticks"), {0.5f, 1}, {0, -112}, {300, 20}, 14);
    // Whole ticks from 0 to 39, so the slider has forty positions; the whole seconds are set apart
    // on the slider above.
    popup->TicksSlider = MakeSlider(window->transform(), {0, -134}, 0, 39, true);
    popup->TicksValueText = Label(window->transform(), "", {0.5f, 1}, {0, -160}, {300, 20});
    Ref<TimerSetupPopup> ref(popup);
    MakeButton(window->transform(), "Close", Translate("Build.Close"), {0.5f, 0}, {0, 12}, {120, 32})->onClick.AddListener([ref] {
        if (TimerSetupPopup* p = ref.get()) p->Close();
    });
    return popup;
}

// Uses the same two-group layout as TimerPopup. The ranges differ in kind: the fuse delay runs
// from 1 to 10 with fractions, while the launch speed moves in whole steps from 5 to 40. Neither
// can reach zero from here.
MortarSetupPopup* MortarPopup(Transform* canvas) {
    GameObject* back = DarkBack(canvas, "DarkBack");
    GameObject* window = Window(canvas, "MortarSetupPopup", Translate("Build.Mortar"), {380, 230});
    auto* popup = window->AddComponent<MortarSetupPopup>();
    popup->DarkBack = back;
    Label(window->transform(), Translate("Build.Mortar.FuseDelay"), {0.5f, 1}, {0, -40}, {300, 20}, 14);
    popup->DelaySlider = MakeSlider(window->transform(), {0, -62}, 1, 10, false);
    popup->DelayValueText = Label(window->transform(), "", {0.5f, 1}, {0, -88}, {300, 20});
    Label(window->transform(), Translate("Build.Mortar.LaunchSpeed"), {0.5f, 1}, {0, -112}, {300, 20}, 14);
    popup->ForceSlider = MakeSlider(window->transform(), {0, -134}, 5, 40, true);
    popup->ForceValueText = Label(window->transform(), "", {0.5f, 1}, {0, -160}, {300, 20});
    Ref<MortarSetupPopup> ref(popup);
    MakeButton(window->transform(), "Close", Translate("Build.Close"), {0.5f, 0}, {0, 12}, {120, 32})->onClick.AddListener([ref] {
        if (MortarSetupPopup* p = ref.get()) p->Close();
    });
    return popup;
}

// The colour picker: a row of swatches; each reports its colour to whoever opened the picker.
ColorPicker* PickerWindow(Transform* canvas) {
    GameObject* window = Window(canvas, "ColorPicker", Translate("Build.Colour"), {380, 130});
    auto* picker = window->AddComponent<ColorPicker>();
    const Color swatches[] = {Color::white, Color::black, Color::red, Color(1, 0.5f, 0, 1), Color::yellow,
                              Color::green, Color::cyan, Color::blue, Color::magenta};
    Ref<ColorPicker> ref(picker);
    // The bound has to equal the number of colours in `swatches`. The swatches are 32 wide and 38
    // apart: the first starts at 20 and the ninth at 20 + 8 * 38 = 324, ending at 356 inside the
    // 380 wide window. A tenth would start at 362 and run over the edge.
    for (int i = 0; i < 9; ++i) {
        Button* swatch = MakeButton(window->transform(), "Swatch", "", {0, 1}, {20.0f + float(i) * 38.0f, -50}, {32, 32});
        swatch->GetComponent<Image>()->SetColor(swatches[i]);
        // Copied for the lambda because `swatches` is a local array that is gone once the function
        // returns. Capturing it by reference would leave the click reading dead memory.
        const Color c = swatches[i];
        swatch->onClick.AddListener([ref, c] {
            if (ColorPicker* p = ref.get()) p->Pick(c);
        });
    }
    MakeButton(window->transform(), "Close", Translate("Build.Close"), {0.5f, 0}, {0, 12}, {120, 32})->onClick.AddListener([ref] {
        if (ColorPicker* p = ref.get()) p->Close();
    });
    return picker;
}

// The box brings its own Image as the background, which SignPopup hands on as TextBackground so
// the sign's background colour can be shown there. No text label is added here.
InputField* MakeInput(Transform* parent, const Vector2& position) {
    GameObject* go = Box(parent, "Input", {0.5f, 1}, position, {300, 28}, Color(0.9f, 0.9f, 0.9f, 1));
    return go->AddComponent<InputField>();
}

SignSetupPopup* SignPopup(Transform* canvas) {
    GameObject* back = DarkBack(canvas, "DarkBack");
    GameObject* window = Window(canvas, "SignSetupPopup", Translate("Build.Sign"), {380, 200});
    auto* popup = window->AddComponent<SignSetupPopup>();
    popup->DarkBack = back;
    popup->Text = MakeInput(window->transform(), {0, -50});
    popup->TextBackground = popup->Text->GetComponent<Image>();
    // Placed inside the input box, so it moves with the field and is drawn over its background. It
    // is 290 wide in a 300 wide box, which leaves 5 at either side.
    popup->TheText = Label(popup->Text->transform(), "", {0.5f, 0.5f}, {0, 0}, {290, 24});
    // The picker is a window of its own on the canvas, not a child of the sign window. Being
    // created after that window, it appears in front when one of the two colour buttons opens it.
    popup->Picker = PickerWindow(canvas);
    Ref<SignSetupPopup> ref(popup);
    MakeButton(window->transform(), "TextColor", Translate("Build.Sign.TextColour"), {0.5f, 1}, {-90, -100}, {160, 32})->onClick.AddListener([ref] {
        if (SignSetupPopup* p = ref.get()) p->OnTextColorButton();
    });
    MakeButton(window->transform(), "BackColor", Translate("Build.Sign.Background"), {0.5f, 1}, {90, -100}, {160, 32})->onClick.AddListener([ref] {
        if (SignSetupPopup* p = ref.get()) p->OnBackgroundColorButton();
    });
    MakeButton(window->transform(), "Close", Translate("Build.Close"), {0.5f, 0}, {0, 12}, {120, 32})->onClick.AddListener([ref] {
        if (SignSetupPopup* p = ref.get()) p->Close();
    });
    return popup;
}

SpeechSetupPopup* SpeechPopup(Transform* canvas) {
    GameObject* back = DarkBack(canvas, "DarkBack");
    GameObject* window = Window(canvas, "SpeechSetupPopup", Translate("Build.SpeechBlock"), {380, 250}, true);
    auto* popup = window->AddComponent<SpeechSetupPopup>();
    popup->DarkBack = back;
    popup->Text = MakeInput(window->transform(), {0, -50});
    // The base frequency runs from 60 to 400 without whole steps; its current value goes into the
    // label below.
    popup->BaseFrequencySlider = MakeSlider(window->transform(), {0, -96}, 60, 400, false);
    popup->BaseFrequencyValue = Label(window->transform(), "", {0.5f, 1}, {0, -124}, {300, 20});
    GameObject* voice = Box(window->transform(), "Voice", {0.5f, 1}, {0, -160}, {300, 28}, kControl);
    auto* dropdown = voice->AddComponent<Dropdown>();
    // Natural is the first entry and whisper the second. Code that reads the choice by its
    // position depends on this order, so a new voice belongs at the end.
    dropdown->AddOptions({Translate("Build.Speech.Natural"), Translate("Build.Speech.Whisper")});
    popup->VoiceDropDown = dropdown;
    Ref<SpeechSetupPopup> ref(popup);
    MakeButton(window->transform(), "Close", Translate("Build.Close"), {0.5f, 0}, {0, 12}, {120, 32})->onClick.AddListener([ref] {
        if (SpeechSetupPopup* p = ref.get()) p->Close();
    });
    return popup;
}

// Assembles the largest setup window: a scroll view for the rows, a hidden row template, a small
// floating editor for the angles, and a bottom strip with speed, loop and close. The parts are
// handed to ControllerSetupPopup through its fields; only the close click is wired here.
ControllerSetupPopup* ControllerPopup(Transform* canvas) {
    GameObject* dark = DarkBack(canvas, "DarkPanel");
    GameObject* window = Window(canvas, "ControllerSetupPopup", Translate("Build.Controller"), {900, 520});
    auto* popup = window->AddComponent<ControllerSetupPopup>();
    popup->DarkPanel = dark;

    GameObject* viewport = Box(window->transform(), "Scroll", {0.5f, 1}, {0, -44}, {860, 380}, Color(0, 0, 0, 0.2f));
    auto* scroll = viewport->AddComponent<ScrollRect>();
    // Three levels are nested: the viewport is the visible frame, the content is what the
    // ScrollRect moves, and the items panel inside it stacks the rows. Content and items begin at
    // the same 860 by 75, and the popup receives both rectangles so that their sizes can follow
    // the rows.
    GameObject* content = GameObject::Create("Content", viewport->transform());
    RectTransform* contentRect = Place(content, {0.5f, 1}, {0, 0}, {860, 75});
    scroll->content = contentRect;
    popup->ScrollRect = scroll;
    popup->ContentRect = contentRect;
    GameObject* items = GameObject::Create("Items", content->transform());
    popup->ItemsPanelRect = Place(items, {0.5f, 1}, {0, 0}, {860, 75});
    items->AddComponent<VerticalLayoutGroup>()->spacing = 6;
    popup->Items = items->transform();
    popup->Tip = Label(content->transform(), Translate("Build.Controller.Tip"), {0.5f, 1},
                       {0, -20}, {600, 24})->gameObject();

    // The row template: its number and, per angle, the value above its button.
    GameObject* row = Box(window->transform(), "Row", {0.5f, 1}, {0, 0}, {840, 150}, Color(0.12f, 0.14f, 0.18f, 1));
    auto* r = row->AddComponent<ControllerRow>();
    r->Number = Label(row->transform(), "", {0, 0.5f}, {10, 0}, {60, 80}, 50);
    // Column i starts at 80 + 68 * i and is 64 wide, so neighbours are 4 apart. The row is 840
    // wide: column 10 runs from 760 to 824 and still fits, column 11 would end at 892. Check this,
    // and the size of the two arrays filled here, before raising kTaskCount.
    for (size_t i = 0; i < BearingInfo::kTaskCount; ++i) {
        const float x = 80.0f + static_cast<float>(i) * 68.0f;
        r->Rotations[i] = Label(row->transform(), "0", {0, 1}, {x, -20}, {64, 30});
        // The first column stands for the starting angle and is captioned with a word; the others
        // carry their index, so the second column reads "1".
        Button* angle = MakeButton(row->transform(), "Angle", i == 0 ? Translate("Build.Controller.Start") : std::to_string(i), {0, 1}, {x, -70},
                                   {64, 40});
        r->RotationButtons[i] = angle->transform();
    }
    // The template stays hidden and sits under the window instead of the items panel. Under the
    // panel it would be a child of the vertical layout, mixed in with the real rows.
    row->SetActive(false);
    popup->RowTemplate = row;

    GameObject* editorObject = Box(window->transform(), "EditButtons", {0.5f, 0.5f}, {0, 0}, {150, 44},
                                   Color(0.1f, 0.1f, 0.1f, 0.9f));
    // One set of step buttons serves the whole window. It is created after the scroll view, so it
    // is drawn over the rows. The buttons run from 2 to 146 in the 150 wide box, ordered -10, -1,
    // +1, +10, with the wider gap in the middle separating down from up.
    auto* editor = editorObject->AddComponent<ControllerEditButtons>();
    editor->DecButton = MakeButton(editorObject->transform(), "Dec", "-10", {0, 0.5f}, {2, 0}, {34, 36});
    editor->Dec1Button = MakeButton(editorObject->transform(), "Dec1", "-1", {0, 0.5f}, {38, 0}, {34, 36});
    editor->Inc1Button = MakeButton(editorObject->transform(), "Inc1", "+1", {0, 0.5f}, {76, 0}, {34, 36});
    editor->IncButton = MakeButton(editorObject->transform(), "Inc", "+10", {0, 0.5f}, {112, 0}, {34, 36});
    editorObject->SetActive(false);
    popup->EditButtons = editor;

    Label(window->transform(), Translate("Build.Controller.Speed"), {0, 0}, {20, 52}, {80, 24});
    popup->SpeedSlider = MakeSlider(window->transform(), {0, 0}, 0, 50, true);
    // MakeSlider anchors to the top centre, so the position passed above is only provisional and
    // is replaced here by one counted from the bottom left corner. The slider then covers 100 to
    // 400, between the speed caption and the loop box at 430.
    if (auto* rt = popup->SpeedSlider->GetComponent<RectTransform>()) {
        rt->SetAnchorsAndPivot({0, 0});
        rt->anchoredPosition = {100, 52};
    }
    GameObject* loopObject = Box(window->transform(), "Loop", {0, 0}, {430, 52}, {24, 24}, Color(0.3f, 0.3f, 0.3f, 1));
    popup->LoopToggle = loopObject->AddComponent<Toggle>();
    Label(window->transform(), Translate("Build.Controller.Loop"), {0, 0}, {460, 52}, {80, 24});
    Ref<ControllerSetupPopup> ref(popup);
    MakeButton(window->transform(), "Close", Translate("Build.Close"), {1, 0}, {-20, 12}, {120, 32})->onClick.AddListener([ref] {
        if (ControllerSetupPopup* p = ref.get()) p->Close();
    });
    return popup;
}

// The seat's panel on its own canvas (the on-foot canvas hides while seated): the wired buttons in a
// row at the bottom, the camera toggle, zoom, the exit, and the driver's four pedals for touch.
CarUI* CarPanel() {
    // Created without a parent, as a root with its own Canvas. Were it a child of the build
    // canvas, it would vanish with it as soon as the player sits down.
    GameObject* panelObject = GameObject::Create("CarPanel");
    panelObject->AddComponent<RectTransform>();
    panelObject->AddComponent<Canvas>();
    Transform* panel = panelObject->transform();
    auto* ui = panelObject->AddComponent<CarUI>();

    GameObject* buttons = GameObject::Create("Buttons", panel);
    Place(buttons, {0.5f, 0}, {0, 20}, {700, 60});
    buttons->AddComponent<HorizontalLayoutGroup>()->spacing = 8;
    ui->ButtonsRoot = buttons->transform();

    GameObject* push = Box(panel, "PushButtonTemplate", {0, 0}, {0, 0}, {60, 60}, Color(0.85f, 0.85f, 0.85f, 1));
    auto* pushUi = push->AddComponent<ButtonCarUIButton>();
    pushUi->Mask = Box(push->transform(), "Mask", {0.5f, 0.5f}, {0, 0}, {44, 44}, Color::white)->GetComponent<Image>();
    Slider* cooldown = MakeSlider(push->transform(), {0, 8}, 0, 1, false);
    // The cooldown bar starts hidden, and its 0 to 1 range takes a fraction. It is a child of the
    // template, so it belongs to what gets copied.
    cooldown->gameObject()->SetActive(false);
    pushUi->CooldownSlider = cooldown;
    Label(push->transform(), "", {0.5f, 0.5f}, {0, 0}, {60, 24}, 13);  // the panel writes the caption
    // Both button templates are hidden and hang on the panel itself, outside ButtonsRoot. Inside
    // that row the horizontal layout would have them among its children next to the wired buttons.
    push->SetActive(false);
    ui->PushButtonTemplate = push;

    GameObject* sw = Box(panel, "SwitchButtonTemplate", {0, 0}, {0, 0}, {60, 60}, Color(0.85f, 0.85f, 0.85f, 1));
    sw->AddComponent<Button>();
    auto* swUi = sw->AddComponent<SwitcherCarUIButton>();
    swUi->Mask = Box(sw->transform(), "Mask", {0.5f, 0.5f}, {0, 0}, {44, 44}, Color::white)->GetComponent<Image>();
    swUi->Status = Box(sw->transform(), "Status", {0.5f, 1}, {0, -4}, {40, 8}, Color::red)->GetComponent<Image>();
    swUi->SwitcherIcon = Box(sw->transform(), "Icon", {0.5f, 0.5f}, {0, -12}, {16, 8}, Color::black)->GetComponent<Image>();
    Label(sw->transform(), "", {0.5f, 0.5f}, {0, 6}, {60, 24}, 13);
    sw->SetActive(false);
    ui->SwitchButtonTemplate = sw;

    Ref<CarUI> ref(ui);
    // One row down from the top edge: in an online game the HUD's toggles take that row.
    Button* camera = MakeButton(panel, "CameraButton", Translate("Build.Car.View"), {1, 1}, {-20, -72}, {140, 36});
    // Gives the button the C key as well, so the view can be changed without the pointer.
    camera->gameObject()->AddComponent<ButtonKeyboard>()->KeyCode = KeyCode::C;
    camera->onClick.AddListener([ref] {
        if (CarUI* p = ref.get()) p->OnCameraClicked();
    });
    GameObject* zoom = GameObject::Create("ZoomButtons", panel);
    // The camera button above takes -72 to -108 from the top edge, so this row begins at -116 with
    // 8 between them. Both are 140 wide; the two zoom buttons of 64 stand at its ends and leave 12
    // in the middle.
    Place(zoom, {1, 1}, {-20, -116}, {140, 36});
    Button* zoomIn = MakeButton(zoom->transform(), "ZoomIn", "+", {0, 0.5f}, {0, 0}, {64, 36});
    zoomIn->onClick.AddListener([ref] {
        if (CarUI* p = ref.get()) p->OnZoomInClicked();
    });
    Button* zoomOut = MakeButton(zoom->transform(), "ZoomOut", "-", {1, 0.5f}, {0, 0}, {64, 36});
    zoomOut->onClick.AddListener([ref] {
        if (CarUI* p = ref.get()) p->OnZoomOutClicked();
    });
    ui->ZoomButtons = zoom;
    // On a dark band: the key line stays legible over a white floor or sky.
    GameObject* keysBand = Box(panel, "CarKeysBand", {0, 1}, {12, -16}, {316, 30}, Color(0, 0, 0, 0.45f));
    // The band is decoration, so it must not catch pointer events meant for what lies behind it.
    // It is made before the text and is therefore drawn beneath it, reaching 8 past the 300 wide
    // label on both sides.
    keysBand->GetComponent<Image>()->SetRaycastTarget(false);
    Label(panel, Translate("Build.Car.Keys"), {0, 1}, {20, -20}, {300, 24});

    // Touch controls: named for the car controller and the panel; the desktop's touch mode draws them.
    struct Pedal {
        const char* name;
        const char* caption;
        Vector2 anchor, position;
        bool driverOnly;
    };
    // The first string is the object name by which a control is found, so it must stay as it is;
    // the second is a translation key and not the shown text. The pedals count from the two bottom
    // corners, the exit from the top left, under the key line.
    const Pedal pedals[] = {
        {"CarUp", "Build.Car.Forward", {1, 0}, {-90, 150}, true},
        {"CarDown", "Build.Car.Back", {1, 0}, {-90, 90}, true},
        {"CarLeft", "Build.Car.Left", {0, 0}, {30, 90}, true},
        {"CarRight", "Build.Car.Right", {0, 0}, {110, 90}, true},
        {"CarExit", "Build.Car.Leave", {0, 1}, {20, -60}, false},
    };
    for (const Pedal& p : pedals) {
        GameObject* go = Box(panel, p.name, p.anchor, p.position, {70, 50}, Color(0.3f, 0.3f, 0.3f, 0.6f));
        go->AddComponent<TouchControl>()->kind = TouchControl::Kind::Button;
        Text* caption = Label(go->transform(), Translate(p.caption), {0.5f, 0.5f}, {0, 0}, {66, 46}, 14);
        caption->SetAlignment(TextAnchor::MiddleCenter);
        // The exit is left out of DriverButtons, so the panel can switch the four driving pedals
        // as a group and still keep the way out of the seat.
        if (p.driverOnly) ui->DriverButtons.emplace_back(go);
    }
    GameObject* pad = Box(panel, "Car Touchpad", {0.5f, 0.5f}, {0, 0}, {400, 300}, Color(0, 0, 0, 0));
    // The pad has alpha 0 and is purely a touch area. On a 1280 by 720 screen it covers 440 to 840
    // across and 210 to 510 up, clear of the pedals in the corners.
    pad->AddComponent<TouchControl>()->kind = TouchControl::Kind::Touchpad;

    panelObject->SetActive(false);
    return ui;
}


// Shared by the item cells and the inside of the selection marker. The two have to match, or the
// marker would look like a filled square and not like a frame around a cell.
const Color kCell(0.16f, 0.19f, 0.24f, 1);
const Color kMarker(0.95f, 0.6f, 0.15f, 1);

// A bar or grid button that shows an item: its "Icon" picture over the cell and, for items without a
// picture, its title in the "Caption" label.
Button* ItemButton(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& position,
                   float side) {
    GameObject* go = Box(parent, name.c_str(), anchor, position, {side, side}, kCell);
    // Moves the pivot to the middle, so the given position is the button's centre. The slot
    // formulas count on this: a 90 high button whose lower edge is to be at `bottom` is placed at
    // bottom + 45.
    if (auto* rt = go->GetComponent<RectTransform>()) rt->pivot = {0.5f, 0.5f};
    auto* button = go->AddComponent<Button>();
    // The picture starts with alpha 0, since an Image without a sprite would show as a white
    // square. Its tint is white, so a picture keeps its own colours once the alpha is raised. It
    // ignores raycasts to let clicks through to the button.
    GameObject* icon = Box(go->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {side - 12, side - 12}, Color(1, 1, 1, 0));
    icon->GetComponent<Image>()->SetRaycastTarget(false);
    Text* caption = Label(go->transform(), "", {0.5f, 0.5f}, {0, 0}, {side - 8, side - 8}, 13);
    // Renamed from the common "Label", because the code that fills an item button looks for its
    // parts under "Icon" and "Caption".
    caption->gameObject()->SetName("Caption");
    caption->SetAlignment(TextAnchor::MiddleCenter);
    return button;
}

// A selection marker: a frame (an orange box with the cell colour inside) that never takes a click.
GameObject* Marker(Transform* parent, const char* name, const Vector2& anchor, float side) {
    GameObject* marker = Box(parent, name, anchor, {0, 0}, {side, side}, kMarker);
    if (auto* rt = marker->GetComponent<RectTransform>()) rt->pivot = {0.5f, 0.5f};
    marker->GetComponent<Image>()->SetRaycastTarget(false);
    // The inner box is 8 smaller than the marker, which leaves a frame 4 wide. A marker of 98 has
    // an inside of 90, exactly the size of a slot button.
    GameObject* inner = Box(marker->transform(), "Inner", {0.5f, 0.5f}, {0, 0}, {side - 8, side - 8}, kCell);
    inner->GetComponent<Image>()->SetRaycastTarget(false);
    return marker;
}

// Five slot buttons 100 apart around `centre` (bottom-anchored in `parent`) and the row switcher
// after them; named prefix + 0..4 and switcherName.
template <class Bar>
Button* SlotButtons(Transform* parent, Bar* bar, const std::string& prefix, const char* switcherName, float centre,
                    float bottom) {
    // With centre 435 and bottom 20 the slot centres are at 235, 335, 435, 535 and 635, all 65 up.
    // The last slot ends at 680 and the switcher starts at 435 + 255 = 690, the same gap of 10 as
    // between slots. Clicks are left to the caller, who reaches the buttons through bar->Buttons.
    for (int i = 0; i < QuickAccessBar::kButtonCount; ++i) {
        Button* b = ItemButton(parent, prefix + std::to_string(i), {0, 0},
                               {centre + float(i) * 100.0f - 200.0f, bottom + 45.0f}, 90);
        bar->Buttons[size_t(i)] = b->gameObject();
    }
    Button* switcher = MakeButton(parent, switcherName, "1", {0, 0}, {centre + 255.0f, bottom}, {60, 90});
    // Passing true includes inactive objects in the search. That matters here, as the popup's
    // switcher is built inside a window that is already hidden.
    Text* rowText = switcher->GetComponentInChildren<Text>(true);
    rowText->SetFontSize(26);
    bar->RowSwitcherText = rowText;
    return switcher;
}

// The build screen's quick-access bar at the bottom centre with the inventory button beside it, and
// the inventory popup: the item grid in a scroll view, the selected item's texts and buttons, and the
// popup's own bar, whose buttons empty slots. Fits a 1280 x 720 screen.
void InventoryViews(Transform* canvas, DependencyInjector& injector) {
    GameObject* barObject = GameObject::Create("QuickAccessBar", canvas);
    // The bar and the inventory button beside it, centred together: both fit an 800-pixel width.
    Place(barObject, {0.5f, 0}, {55, 10}, {640, 100});
    auto* bar = barObject->AddComponent<QuickAccessPanel>();
    // The marker's position is the selected column's centre relative to the bar's bottom centre.
    GameObject* barMarker = Marker(barObject->transform(), "QuickAccessSelection", {0.5f, 0}, 98);
    // The marker was created before the slots, so it lies behind them: it is 98 wide against their
    // 90, and just a rim of 4 shows around the selected one.
    bar->Selection = barMarker;
    for (int i = 0; i < QuickAccessBar::kButtonCount; ++i) {
        Button* b = ItemButton(barObject->transform(), "QuickAccessButton" + std::to_string(i), {0.5f, 0},
                               {float(i) * 100.0f - 200.0f, 50.0f}, 90);
        bar->Buttons[size_t(i)] = b->gameObject();
        Ref<QuickAccessPanel> ref(bar);
        // `i` is captured by value, so each button keeps its own column. A reference would point
        // at a loop variable that no longer exists when the click comes.
        b->onClick.AddListener([ref, i] {
            if (QuickAccessPanel* p = ref.get()) p->OnButtonClicked(i);
        });
    }
    Button* barSwitcher = MakeButton(barObject->transform(), "QuickAccessRowSwitcher", "1", {0.5f, 0}, {285, 5}, {60, 90});
    bar->RowSwitcherText = barSwitcher->GetComponentInChildren<Text>(true);
    bar->RowSwitcherText->SetFontSize(26);
    Ref<QuickAccessPanel> barRef(bar);
    barSwitcher->onClick.AddListener([barRef] {
        if (QuickAccessPanel* p = barRef.get()) p->OnRowSwitcherClicked();
    });
    // Measured from the screen's centre line, this button covers -380 to -270 and the bar, shifted
    // right by 55, covers -265 to 375. Together they are 755 wide and nearly centred; widening
    // either one uses up the little room left on an 800 wide screen.
    Button* open = MakeButton(canvas, "InventoryButton", Translate("Build.Inventory"), {0.5f, 0}, {-325, 15}, {110, 90});

    GameObject* back = DarkBack(canvas, "InventoryDarkBack");
    // Leaves 20 at the sides and 15 above and below on a 1280 by 720 screen.
    const Vector2 size(1240, 690);
    GameObject* window = Window(canvas, "InventoryPopup", Translate("Build.Inventory"), size);
    // Opaque: the build bar it covers would show through.
    window->GetComponent<Image>()->SetColor(Color(kPanel.r, kPanel.g, kPanel.b, 1));
    Transform* w = window->transform();
    auto* popup = window->AddComponent<InventoryPopup>();
    popup->DarkBack = back;
    Ref<InventoryPopup> ref(popup);
    open->onClick.AddListener([ref] {
        if (InventoryPopup* p = ref.get()) p->ShowPopup();
    });
    MakeButton(w, "InventoryCloseButton", Translate("Build.Close"), {1, 1}, {-12, -8}, {110, 34})->onClick.AddListener([ref] {
        if (InventoryPopup* p = ref.get()) p->Close();
    });

    // The grid: 8 cells of 90 a row, 100 apart, with 10 around them.
    GameObject* viewport = Box(w, "InventoryScroll", {0, 1}, {20, -46}, {830, 460}, Color(0, 0, 0, 0.25f));
    auto* scroll = viewport->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("InventoryContent", viewport->transform());
    RectTransform* contentRect = Place(content, {0, 1}, {0, 0}, {810, 110});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // Eight cells of 90 with seven gaps of 10 make 790; with 10 of padding on the left and the
    // same left free on the right, that is the content's width of 810. One row needs 10 + 90 + 10
    // = 110, its starting height. Cell size, spacing, kColumns and that width must change
    // together.
    grid->cellSize = {90, 90};
    grid->spacing = {10, 10};
    grid->padding.left = grid->padding.top = 10;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = InventoryPopup::kColumns;
    scroll->content = contentRect;
    popup->Content = contentRect;
    // The one cell built here. Its anchor and position do not matter, because the grid layout
    // places it.
    popup->FirstButton = ItemButton(content->transform(), "InventoryCell0", {0, 1}, {0, 0}, 90)->gameObject();
    // Parented to the window and not to the grid content, where the layout would treat the marker
    // as one more cell. It stays hidden until there is something to mark.
    popup->Selection = Marker(w, "InventorySelection", {0.5f, 0.5f}, 90);
    popup->Selection->SetActive(false);

    // The selected item, right of the grid.
    popup->ItemName = Label(w, "", {1, 1}, {-20, -50}, {350, 32}, 22);
    // The texts of this column would otherwise all be called "Label"; distinct names keep them
    // findable. The column is 350 wide and ends 20 from the right edge, so it begins at 870, 20
    // past the end of the grid's frame.
    popup->ItemName->gameObject()->SetName("InventoryItemName");
    popup->ItemDescription = Label(w, "", {1, 1}, {-20, -92}, {350, 250}, 16);
    popup->ItemDescription->gameObject()->SetName("InventoryItemDescription");
    popup->Credit = Label(w, "", {1, 1}, {-20, -350}, {350, 44}, 14);
    popup->Credit->gameObject()->SetName("InventoryCredit");
    MakeButton(w, "InventoryCreditsButton", Translate("Build.Inventory.Credits"), {1, 1}, {-20, -400}, {170, 36})->onClick.AddListener([ref] {
        if (InventoryPopup* p = ref.get()) p->OnCreditsClicked();
    });
    MakeButton(w, "AddToQuickAccessButton", Translate("Build.Inventory.AddToQuickAccess"), {1, 1}, {-20, -450}, {350, 44})
        ->onClick.AddListener([ref] {
            if (InventoryPopup* p = ref.get()) p->OnAddToQuickAccessClick();
        });
    Label(w, Translate("Build.Inventory.DoubleClickTip"), {1, 1}, {-20, -504}, {350, 40}, 13);

    // The popup's bar under the grid, centred on it.
    GameObject* popupBarObject = GameObject::Create("InventoryQuickAccess", w);
    // Stretched over the whole window, so positions inside the bar are the window's own. That lets
    // 435 below mean the middle of the grid's frame, 20 + 830 / 2.
    popupBarObject->AddComponent<RectTransform>()->Stretch();
    auto* popupBar = popupBarObject->AddComponent<QuickAccessInventoryPanel>();
    Label(w, Translate("Build.Inventory.QuickAccessTip"), {0, 0}, {20, 122}, {600, 24}, 14);
    Button* popupSwitcher =
        SlotButtons(popupBarObject->transform(), popupBar, "InventoryQuickButton", "InventoryRowSwitcher", 435, 20);
    // The same kind of slot button acts differently in the two bars: on the build bar a click goes
    // to OnButtonClicked, here it asks the popup to empty the slot. SlotButtons adds no listener,
    // so this is the slots' only one.
    for (int i = 0; i < QuickAccessBar::kButtonCount; ++i) {
        Button* b = popupBar->Buttons[size_t(i)]->GetComponent<Button>();
        b->onClick.AddListener([ref, i] {
            if (InventoryPopup* p = ref.get()) p->OnQuickAccessItemRemovedClicked(i);
        });
    }
    Ref<QuickAccessInventoryPanel> popupBarRef(popupBar);
    popupSwitcher->onClick.AddListener([popupBarRef] {
        if (QuickAccessInventoryPanel* p = popupBarRef.get()) p->OnRowSwitcherClick();
    });

    injector.QuickAccessPanel = bar;
    injector.QuickAccessInventoryPanel = popupBar;
    injector.InventoryPopup = popup;
}

// A small cross at the screen's centre, where every tool aims: light bars on a dark edge, seen
// against sky and ground alike. It never takes a click.
void AimMark(Transform* canvas) {
    GameObject* mark = GameObject::Create("AimMark", canvas);
    Place(mark, {0.5f, 0.5f}, {0, 0}, {20, 20});
    const Color edge(0, 0, 0, 0.6f), bar(1, 1, 1, 0.9f);
    // Order matters: the two dark bars come first and the light ones are drawn over them. A light
    // bar of 16 by 2 on a dark one of 20 by 4 leaves a dark rim of 2 at the ends and 1 along the
    // sides.
    for (const auto& [size, colour] : {std::pair{Vector2(20, 4), edge}, std::pair{Vector2(4, 20), edge},
                                       std::pair{Vector2(16, 2), bar}, std::pair{Vector2(2, 16), bar}}) {
        Box(mark->transform(), "Bar", {0.5f, 0.5f}, {0, 0}, size, colour)->GetComponent<Image>()->SetRaycastTarget(false);
    }
}

// The controls the tools show while they need them: the drag tool's one-or-many switch beside the
// rotate buttons, the connect tool's bearing reverse over the look-at buttons, and the gravity
// tool's lift button; the settings menu's statistics overlay, off until asked for.
void ToolModeControls(Transform* canvas, DependencyInjector& injector) {
    // Unlike Translate, this falls back to a readable English word and not to the key when the
    // table has no entry.
    auto translated = [](const char* key, const char* english) {
        return Localization::Translate(key).value_or(english);
    };
    // Where the potato gun's mode button is: the two tools are never held together.
    Button* stretch = MakeButton(canvas, "StretchButton", "", {0, 0}, {20, 220}, {150, 36});
    stretch->gameObject()->SetActive(false);
    // The component sits on the canvas and not on the button it controls. The button is hidden to
    // begin with, and a component on it would be inactive along with it, unable to bring it back.
    auto* stretchUi = canvas->gameObject()->AddComponent<StretchButton>();
    stretchUi->Button = stretch->gameObject();
    stretchUi->ButtonImage = stretch->GetComponent<Image>();
    stretchUi->Caption = stretch->GetComponentInChildren<Text>(true);
    Ref<StretchButton> stretchRef(stretchUi);
    stretch->onClick.AddListener([stretchRef] {
        if (StretchButton* s = stretchRef.get()) s->OnButtonClicked();
    });

    Button* toggle = MakeButton(canvas, "ToggleRotationButton",
                                translated("Game.ToggleRotation", "Reverse rotation"), {1, 0}, {-20, 170}, {200, 40});
    // Hidden until the connect tool needs it. It starts 170 up, just above the look-at buttons,
    // which take 120 to 160, so both can be shown at once.
    toggle->gameObject()->SetActive(false);
    injector.ToggleRotationButton = toggle->gameObject();

    // It lifts what the eye is on, as a tap with the gravity tool does.
    Button* lift = MakeButton(canvas, "GravityOpenButton", translated("Game.Gravity.Lift", "Lift"), {1, 0.5f},
                              {-20, 0}, {150, 40});
    lift->gameObject()->SetActive(false);
    // Copies the reference as it is now. The injector's BuildController must therefore be set
    // before the canvas is built; if it were still empty, the lift button would stay without
    // effect even after the field was filled.
    Ref<BuildController> controller = injector.BuildController;
    lift->onClick.AddListener([controller] {
        if (BuildController* c = controller.get()) c->Place();
    });
    // BuildScene makes an empty hidden object for this field if it is still unset after the canvas
    // is built, so filling it here is what gives the gravity tool a working button.
    injector.GravityToolOpenButton = lift->gameObject();

    GameObject* debugInfo = GameObject::Create("DebugInfo", canvas);
    debugInfo->AddComponent<RectTransform>()->Stretch();
    auto* stats = debugInfo->AddComponent<StatsMan>();
    // Only the component is switched off; the object stays active. GameUI gets the component
    // itself, so the overlay can be turned on through it.
    stats->SetEnabled(false);
    auto* gameUi = canvas->gameObject()->AddComponent<GameUI>();
    gameUi->DebugInfo = stats;
}

}  // namespace

GameObject* BuildSceneCanvas::Build(DependencyInjector& injector) {
    GameObject* canvasObject = GameObject::Create("BuildCanvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();

    // The look-at buttons, at the right edge above the quick-access bar; the controller shows one at a time.
    struct Control {
        // Names the injector field that receives the button. A new look-at button needs one table
        // row and a matching field, with no further code unless it wants a key or a changing
        // caption.
        Ref<GameObject> DependencyInjector::*field;
        const char* name;
        std::string caption;
    };
    const Control controls[] = {
        {&DependencyInjector::SetupEngineButton, "SetupEngineButton", Translate("Build.Setup.Engine")},
        {&DependencyInjector::SetupJetEngineButton, "SetupJetEngineButton", Translate("Build.Setup.Thruster")},
        {&DependencyInjector::SetupSensorButton, "SetupSensorButton", Translate("Build.Setup.Sensor")},
        {&DependencyInjector::SetupControllerButton, "SetupControllerButton", Translate("Build.Setup.Controller")},
        {&DependencyInjector::SetupTimerButton, "SetupTimerButton", Translate("Build.Setup.Timer")},
        {&DependencyInjector::SetupHoverEngineButton, "SetupHoverEngineButton", Translate("Build.Setup.HoverEngine")},
        {&DependencyInjector::SetupSuspensionButton, "SetupSuspensionButton", Translate("Build.Setup.Suspension")},
        {&DependencyInjector::SetupMortarButton, "SetupMortarButton", Translate("Build.Setup.Mortar")},
        {&DependencyInjector::SetupShieldButton, "SetupShieldButton", Translate("Build.Setup.Shield")},
        {&DependencyInjector::SetupSignButton, "SetupSignButton", Translate("Build.Setup.Sign")},
        {&DependencyInjector::SetupSpeechButton, "SetupSpeechButton", Translate("Build.Setup.Speech")},
        {&DependencyInjector::EnterVehicleButton, "EnterVehicleButton", Translate("Build.Sit")},
        {&DependencyInjector::ToggleSwitcherButton, "ToggleSwitcherButton", Translate("Build.Switch")},
        {&DependencyInjector::PushButtonButton, "PushButtonButton", Translate("Build.PushHold")},
        {&DependencyInjector::ModButton, "ModButton", ""},
        {&DependencyInjector::MissingModButton, "MissingModButton", ""},
    };
    for (const Control& c : controls) {
        // The buttons share one place on the screen, which works because no more than one is shown
        // at a time. Two shown together would cover each other.
        Button* button = MakeButton(canvas, c.name, c.caption, {1, 0}, {-20, 120}, {200, 40});
        button->gameObject()->SetActive(false);
        // The member access in `c.field` binds tighter than `.*`, so this reads as
        // injector.*(c.field) and assigns the field named by the row.
        injector.*c.field = button->gameObject();
    }
    // Has to follow the loop above, which fills the field. F is also given to the switch button
    // below; the two do not clash as long as one look-at button shows at a time.
    injector.EnterVehicleButton->AddComponent<ButtonKeyboard>()->KeyCode = KeyCode::F;
    // The switch's control says whether a click (or F) turns it on or off; the controller writes it.
    injector.ToggleSwitcherButton->AddComponent<ButtonKeyboard>()->KeyCode = KeyCode::F;
    injector.ToggleSwitcherButtonText = injector.ToggleSwitcherButton->GetComponentInChildren<Text>(true);
    // The whole on-foot canvas, so hiding this one object clears the screen when the player takes
    // a seat.
    injector.CharacterUI = canvasObject;
    AimMark(canvas);

    // The rotate buttons and the angle label, shown while a tool that turns what it places is in hand.
    auto* rotate = canvasObject->AddComponent<RotateButtons>();
    Ref<RotateButtons> rotateRef(rotate);
    Button* cw = MakeButton(canvas, "RotateCW", Translate("Build.RotateCW"), {0, 0}, {20, 140}, {70, 36});
    cw->onClick.AddListener([rotateRef] {
        if (RotateButtons* r = rotateRef.get()) r->RotateCW();
    });
    Button* ccw = MakeButton(canvas, "RotateCCW", Translate("Build.RotateCCW"), {0, 0}, {100, 140}, {70, 36});
    ccw->onClick.AddListener([rotateRef] {
        if (RotateButtons* r = rotateRef.get()) r->RotateCCW();
    });
    rotate->CWRotateButton = cw->gameObject();
    rotate->CCWRotateButton = ccw->gameObject();
    // The left column is stacked from the bottom: rotate buttons from 140 to 176, this label from
    // 180 to 204, and the tool mode button from 220. Keep the heights in step when one of them
    // grows.
    rotate->Angle = Label(canvas, "", {0, 0}, {20, 180}, {150, 24});
    // Held, they also turn what the gravity tool holds.
    cw->onPointerDown.AddListener([rotateRef] {
        if (RotateButtons* r = rotateRef.get()) r->RotateCWDown();
    });
    // Ends what the press began; without it a held turn would have no stop signal. A short tap
    // also raises the click, so the single step and the press and release handlers all run.
    cw->onPointerUp.AddListener([rotateRef] {
        if (RotateButtons* r = rotateRef.get()) r->RotateCWUp();
    });
    ccw->onPointerDown.AddListener([rotateRef] {
        if (RotateButtons* r = rotateRef.get()) r->RotateCCWDown();
    });
    ccw->onPointerUp.AddListener([rotateRef] {
        if (RotateButtons* r = rotateRef.get()) r->RotateCCWUp();
    });

    // The potato gun's mode: in hand or the placeable block; shown while either is selected.
    Button* gunMode = MakeButton(canvas, "PotatoGunModeButton", Translate("Build.PotatoGunMode"), {0, 0}, {20, 220}, {150, 36});
    gunMode->gameObject()->SetActive(false);
    auto* gunModeUi = canvasObject->AddComponent<PotatoGunModeButton>();
    gunModeUi->Button = gunMode->gameObject();
    gunModeUi->ButtonImage = gunMode->GetComponent<Image>();
    // Like the lift button, this takes the controller as it stands now, so the injector must
    // already have it.
    gunModeUi->BuildController = injector.BuildController;
    Ref<PotatoGunModeButton> modeRef(gunModeUi);
    gunMode->onClick.AddListener([modeRef] {
        if (PotatoGunModeButton* m = modeRef.get()) m->OnButtonClicked();
    });
    injector.CarPanel = CarPanel();

    // The numbers are the limits the player can set, and the last argument names the field that
    // receives the value label. The window is created hidden and opens through the injector's
    // opener further down.
    auto* engine = SliderPopup<EngineSetupPopup>(canvas, "EngineSetupPopup", Translate("Build.EngineSpeed"), 0, 10, true,
                                                 &EngineSetupPopup::SpeedValueText);
    auto* jet = SliderPopup<JetEngineSetupPopup>(canvas, "JetEngineSetupPopup", Translate("Build.Thrust"), 0, 20, true,
                                                 &JetEngineSetupPopup::ThrustValueText);
    auto* hover = SliderPopup<HoverEngineSetupPopup>(canvas, "HoverEngineSetupPopup", Translate("Build.HoverHeight"), 1,
                                                     10, true, &HoverEngineSetupPopup::HeightValueText);
    // The range is wide for a slider 300 across: one unit of width is about 17 steps of stiffness.
    auto* suspension = SliderPopup<SuspensionSetupPopup>(canvas, "SuspensionSetupPopup", Translate("Build.SpringStiffness"), 0, 5000,
                                                         true, &SuspensionSetupPopup::SpringStiffnessText);
    auto* sensor = SliderPopup<SensorSetupPopup>(canvas, "SensorSetupPopup", Translate("Build.SensorRay"), 1, 20, true,
                                                 &SensorSetupPopup::DistanceValueText);
    Button* mode = MakeButton(sensor->transform(), "Mode", "", {0.5f, 0}, {0, 52}, {160, 32});
    // The button's own caption doubles as the mode display. It is created empty, and the popup
    // writes the current mode into it.
    sensor->ModeValueText = mode->GetComponentInChildren<Text>();
    Ref<SensorSetupPopup> sensorRef(sensor);
    mode->onClick.AddListener([sensorRef] {
        if (SensorSetupPopup* p = sensorRef.get()) p->OnChangeModeClicked();
    });

    // The device type in each Opener has to be the class of the block that the popup edits. A
    // wrong one would still compile if the popup accepted it, but the cast would then fail for the
    // real block and the button would open nothing.
    injector.EngineSetupPopup = Opener<GasEngine>(engine);
    injector.JetEngineSetupPopup = Opener<JetEngine>(jet);
    injector.HoverEngineSetupPopup = Opener<HoverEngine>(hover);
    injector.SuspensionSetupPopup = Opener<Suspension>(suspension);
    injector.SensorSetupPopup = Opener<Sensor>(sensor);
    injector.TimerSetupPopup = Opener<Timer>(TimerPopup(canvas));
    injector.ControllerSetupPopup = Opener<Controller>(ControllerPopup(canvas));
    injector.MortarSetupPopup = Opener<Mortar>(MortarPopup(canvas));
    injector.ShieldSetupPopup = Opener<Shield>(SliderPopup<ShieldSetupPopup>(canvas, "ShieldSetupPopup", Translate("Build.ShieldSize"), 1,
                                                                             10, true, &ShieldSetupPopup::SizeValueText));
    injector.SignSetupPopup = Opener<Sign>(SignPopup(canvas));
    injector.SpeechSetupPopup = Opener<SpeechBlock>(SpeechPopup(canvas));
    InventoryViews(canvas, injector);
    InGameMenu::Build(canvas, injector);  // under the shell's popups: an error shows over the menu
    ShellServices::AddCanvasViews(canvas);
    BlueprintScreens::AddBrowser(*canvas);
    ToolModeControls(canvas, injector);
    // The same object as injector.CharacterUI. It is returned active, while its windows and
    // look-at buttons start hidden.
    return canvasObject;
}
