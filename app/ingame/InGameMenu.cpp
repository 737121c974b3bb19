/*
 * Builds the in-game menu as a tree of UI objects and wires its controls to MenuElements,
 * MenuPresenter and the components of single panels. Build creates the inactive menu root with its
 * MenuElements first, then passes both to one builder function per panel, which adds the widgets
 * and stores pointers to them in that component's fields. Small helpers make buttons, switches and
 * sliders and bind their events to member functions through Ref handles. Creation order matters
 * twice: the fields must be filled before the menu is first activated, and later siblings draw
 * over earlier ones.
 */
#include "app/ingame/InGameMenu.h"

#include <string>

#include "app/DependencyInjector.h"
#include "app/ingame/ColorCorrectionManager.h"
#include "app/ingame/MenuElements.h"
#include "app/ingame/MenuPresenter.h"
#include "app/ingame/VideoSettingsPanel.h"
#include "app/ingame/WorldSettingsPanel.h"
#include "app/services/GameConstants.h"
#include "app/services/Localization.h"
#include "app/shell/AdminSettingsPanel.h"
#include "app/shell/CaptureAndShareImage.h"
#include "app/shell/SocialButtons.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "export/NorvixExporter.h"

using UiLayout::Box;

namespace {

const Color kShade(0, 0, 0, 0.55f);
const Color kPanel(0.07f, 0.09f, 0.12f, 0.97f);
const Color kControl(0.2f, 0.45f, 0.75f, 1);
const Color kDanger(0.7f, 0.25f, 0.2f, 1);
const Color kField(0.9f, 0.9f, 0.9f, 1);
// Shared by the nine panels. The button column takes 30 + 300 units from the left edge and a panel
// 880 + 30 from the right, so on a canvas narrower than 1240 units the two overlap.
const Vector2 kPanelSize(880, 580);

// A key without a translation gives an empty string, so a mistyped key shows up as a blank caption
// and not as an error.
std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string()); }

// Makes a button whose click calls a member function of `handler`. H is deduced from both the
// pointer and the member function, so the two must name the same class: a method inherited from a
// base class does not compile here without a cast.
template <class H>
Button* Action(Transform* parent, const std::string& name, const std::string& caption, const Vector2& anchor,
               const Vector2& position, H* handler, void (H::*action)(), const Vector2& size = {240, 44},
               const Color& color = kControl) {
    Button* button = UiLayout::MakeButton(parent, name, "Label", caption, anchor, position, size, color);
    // The listener keeps a Ref and not the raw pointer, so a click after the handler is gone finds
    // null and does nothing. The switches and sliders below follow the same pattern.
    Ref<H> ref(handler);
    button->onClick.AddListener([ref, action] {
        if (H* h = ref.get()) (h->*action)();
    });
    return button;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, const Vector2& anchor,
            const Vector2& position, const Vector2& size, int fontSize = 18) {
    return UiLayout::Label(parent, name, text, anchor, position, size, fontSize);
}

// One of the menu's panels: a window right of the button column with its title, inactive.
GameObject* Panel(Transform* menu, const std::string& name, const std::string& title) {
    // Anchored to the middle of the right edge. The height of 580 and the vertical offset of -25
    // match the button column made in Build, so the two windows line up; change them together.
    GameObject* panel = Box(menu, name, {1, 0.5f}, {-30, -25}, kPanelSize, kPanel);
    Label(panel->transform(), name + "Title", title, {0.5f, 1}, {0, -16}, {800, 36}, 26)
        ->SetAlignment(TextAnchor::MiddleCenter);
    // MenuElements shows one panel at a time, so a panel starts hidden and its builder goes on
    // adding children to the inactive object.
    panel->SetActive(false);
    return panel;
}

// A settings panel's way back to the settings list.
void BackToSettings(GameObject* panel, MenuElements* elements) {
    // The object's name is derived from the panel's, such as "AudioPanelBack", which keeps these
    // buttons distinct across the panels.
    Action(panel->transform(), panel->name() + "Back", Translate("Menu.Back"), {0.5f, 0}, {0, 20}, elements,
           &MenuElements::ShowSettingsPanel, {200, 40});
}

// A check box with its caption at a position of a panel.
Toggle* CheckBox(Transform* panel, const std::string& name, const std::string& caption, const Vector2& position) {
    GameObject* box = Box(panel, name, {0, 1}, position, {32, 32}, kField);
    auto* toggle = box->AddComponent<Toggle>();
    // The check mark is a 22-unit square centred in the 32-unit box, which leaves a rim of 5
    // units. The toggle needs it as its graphic to have something to show for the "on" state.
    toggle->graphic = Ref<Graphic>(Box(box->transform(), name + "Check", {0.5f, 0.5f}, {0, 0}, {22, 22}, kControl)
                                       ->GetComponent<Image>());
    // The caption is a child of the box, so it moves with it; it starts 46 units from the box's
    // left edge, 14 past its right one.
    Label(box->transform(), name + "Caption", caption, {0, 0.5f}, {46, 0}, {600, 30});
    return toggle;
}

// Position of a check box row from the panel's top left corner, 50 units apart: row 0 is at y -80,
// row 6 at -380. Level uses a pitch of 60, so the same row number means another height there.
Vector2 Row(int row) { return {60, -80.0f - 50.0f * float(row)}; }

// A switch at row `row` whose handler reads the toggle.
Toggle* Switch(Transform* panel, const std::string& name, const std::string& caption, int row, MenuElements* elements,
               void (MenuElements::*changed)()) {
    Toggle* toggle = CheckBox(panel, name, caption, Row(row));
    Ref<MenuElements> ref(elements);
    // The new state is dropped and the handler reads the toggle through its own field. The caller
    // therefore has to store the returned pointer in the field that this handler reads, or the
    // switch counts as off.
    toggle->onValueChanged.AddListener([ref, changed](bool) {
        if (MenuElements* m = ref.get()) (m->*changed)();
    });
    return toggle;
}

// A slider with its caption at row `row`; `changed` gets the value.
Slider* Level(Transform* panel, const std::string& name, const std::string& caption, int row, float lo, float hi,
              bool whole, MenuElements* elements, void (MenuElements::*changed)(float)) {
    // Row 3 gives y = -80 - 60 * 3 = -260. The slider is placed 4 units lower than its caption
    // because it is 24 high against 32, which centres them on one line.
    const float y = -80.0f - 60.0f * float(row);
    Label(panel, name + "Caption", caption, {0, 1}, {60, y}, {300, 32});
    GameObject* box = Box(panel, name, {0, 1}, {380, y - 4}, {420, 24}, Color(0.25f, 0.28f, 0.32f, 1));
    auto* slider = box->AddComponent<Slider>();
    slider->SetMinValue(lo);
    slider->SetMaxValue(hi);
    slider->SetWholeNumbers(whole);
    Ref<MenuElements> ref(elements);
    // Attached after the range is set, so nothing the setters do to the value can reach the
    // handler and overwrite a stored setting.
    slider->onValueChanged.AddListener([ref, changed](float v) {
        if (MenuElements* m = ref.get()) (m->*changed)(v);
    });
    return slider;
}

// A switch at row `row` whose handler takes the new state.
Toggle* BoundSwitch(Transform* panel, const std::string& name, const std::string& caption, int row,
                    MenuElements* elements, void (MenuElements::*changed)(bool)) {
    Toggle* toggle = CheckBox(panel, name, caption, Row(row));
    Ref<MenuElements> ref(elements);
    // Passes the new state on, so unlike with Switch the handler does not depend on the toggle's
    // field being filled.
    toggle->onValueChanged.AddListener([ref, changed](bool on) {
        if (MenuElements* m = ref.get()) (m->*changed)(on);
    });
    return toggle;
}

// A button of a list: its object name, caption key and handler.
struct Entry {
    const char* name;
    const char* key;
    void (MenuElements::*action)();
};

// This is the panel MenuElements shows whenever the menu opens. It is reached from the button
// column and so has no button back to the settings list.
void AboutPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "AboutPanel", Translate("Settings.About"));
    Transform* p = panel->transform();
    Label(p, "AboutText", Translate("Settings.AboutText"), {0.5f, 1}, {0, -80}, {780, 120}, 18);
    Label(p, "AboutVersion", Translate("Settings.Version") + " " + Application::version(), {0.5f, 1}, {0, -200}, {780, 30});
    // The capture component sits on a child object of its own and is handed to SocialButtons,
    // which handles both the share and the rate button.
    GameObject* share = GameObject::Create("CaptureAndShareImage", p);
    auto* capture = share->AddComponent<CaptureAndShareImage>();
    auto* social = panel->AddComponent<SocialButtons>();
    social->CaptureAndShareImage = capture;
    Action(p, "ShareButton", Translate("MainMenu.Share"), {0.5f, 1}, {-130, -260}, social, &SocialButtons::OnShareClicked);
    Action(p, "RateButton", Translate("MainMenu.Rate"), {0.5f, 1}, {130, -260}, social, &SocialButtons::OnRateClicked);
    Label(p, "CommunityCaption", Translate("Settings.Community"), {0.5f, 1}, {0, -340}, {780, 30});
    // The community buttons are stored as game objects because MenuElements::OnEnable shows or
    // hides them, depending on the system language and on whether an address is set.
    m->VkGroup = Action(p, "VkGroup", "VK", {0.5f, 1}, {-300, -390}, m, &MenuElements::OnVkGroupClicked, {180, 44})
                     ->gameObject();
    // Deliberately at the same position as VkGroup: OnEnable shows VK for a Russian system and
    // Twitter for the others, so at most one of the two is visible.
    m->TwitterGroup = Action(p, "TwitterGroup", "Twitter", {0.5f, 1}, {-300, -390}, m,
                             &MenuElements::OnTwitterGroupClicked, {180, 44})->gameObject();
    m->YoutubeGroup = Action(p, "YoutubeGroup", "YouTube", {0.5f, 1}, {-100, -390}, m,
                             &MenuElements::OnYoutubeGroupClicked, {180, 44})->gameObject();
    m->DiscordGroup = Action(p, "DiscordGroup", "Discord", {0.5f, 1}, {100, -390}, m,
                             &MenuElements::OnDiscordGroupClicked, {180, 44})->gameObject();
    m->AboutPanel = panel;
}

void SettingsPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "SettingsPanel", Translate("Settings.Title"));
    Transform* p = panel->transform();
    // A new settings page needs an entry here, a builder called from Build, and in MenuElements a
    // field, a Show method and a place in the HideAllPanels list.
    const Entry entries[] = {
        {"CommonSettingsButton", "Settings.Common", &MenuElements::ShowCommonSettingsPanel},
        {"AudioSettingsButton", "Settings.Audio", &MenuElements::ShowAudioPanel},
        {"VideoSettingsButton", "Settings.Video", &MenuElements::ShowVideoPanel},
        {"WorldSettingsButton", "Settings.World", &MenuElements::ShowWorldPanel},
        {"PhysicsSettingsButton", "Settings.Physics", &MenuElements::ShowPhysicsPanel},
        {"LuaSettingsButton", "Settings.Lua", &MenuElements::ShowLuaPanel},
        {"AdminSettingsButton", "Settings.Admin", &MenuElements::ShowAdminPanel},
    };
    int i = 0;
    for (const Entry& e : entries) {
        // Two columns, filled from left to right: i = 3 gives x 150 and y = -90 - 64 * 1 = -154,
        // while the seventh entry, i = 6, stands alone on the left at y -282.
        const float x = i % 2 == 0 ? -150.0f : 150.0f;
        const float y = -90.0f - 64.0f * float(i / 2);
        Action(p, e.name, Translate(e.key), {0.5f, 1}, {x, y}, m, e.action, {270, 48});
        ++i;
    }
    m->SettingsPanel = panel;
}

void CommonPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "CommonSettingsPanel", Translate("Settings.Common"));
    Transform* p = panel->transform();
    // The two inversion handlers take the state as an argument, hence BoundSwitch; the handlers of
    // the switches after them read their toggles.
    m->invLookX = BoundSwitch(p, "InvertLookXToggle", Translate("Settings.InvertX"), 0, m, &MenuElements::SetInvLookXIsOn);
    m->invLookY = BoundSwitch(p, "InvertLookYToggle", Translate("Settings.InvertY"), 1, m, &MenuElements::SetInvLookYIsOn);
    m->EnableMeshCombineToggle = Switch(p, "MeshCombineToggle", Translate("Settings.MeshCombine"), 2, m,
                                        &MenuElements::EnableMeshCombine);
    m->EnableLoggingToggle = Switch(p, "LoggingToggle", Translate("Settings.Logging"), 3, m, &MenuElements::EnableLogging);
    // Sits to the right of the logging switch. Row(3) is at y -230 with a box 32 high, so -226
    // with a height of 36 puts the two centres 2 units apart.
    Action(p, "SaveLogButton", Translate("Settings.SaveLog"), {0, 1}, {560, -226}, m, &MenuElements::SaveLog, {200, 36});
    m->ConsentToggle = Switch(p, "ConsentToggle", Translate("Settings.Consent"), 4, m, &MenuElements::GiveConsent);
    m->ShowDebugToggle = Switch(p, "ShowDebugToggle", Translate("Settings.DebugInfo"), 5, m, &MenuElements::ShowDebugInfo);
    m->ShowHideButton = Switch(p, "HideButtonToggle", Translate("Settings.HideButton"), 6, m, &MenuElements::ToggleHideButton);
    // Below the seven switches.
    Label(p, "LookSensitivityCaption", Translate("Settings.LookSensitivity"), {0, 1}, {60, -440}, {300, 32});
    // Has the place and look of a Level at row 6: caption at -80 - 60 * 6 = -440, slider 4 units
    // lower. The last switch is at -380, so moving it or adding another one means moving this
    // slider too.
    GameObject* box = Box(p, "LookSensitivitySlider", {0, 1}, {380, -444}, {420, 24}, Color(0.25f, 0.28f, 0.32f, 1));
    auto* slider = box->AddComponent<Slider>();
    // The range starts above zero, so looking around can be slowed down but not switched off.
    slider->SetMinValue(0.1f);
    slider->SetMaxValue(5.0f);
    Ref<MenuElements> ref(m);
    slider->onValueChanged.AddListener([ref](float v) {
        if (MenuElements* e = ref.get()) e->SetLookSens(v);
    });
    m->lookSens = slider;
    BackToSettings(panel, m);
    m->CommonSettingsPanel = panel;
}

void AudioPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "AudioPanel", Translate("Settings.Audio"));
    Transform* p = panel->transform();
    // The volume sliders work in linear levels from 0 to 1, and MenuElements converts them to
    // decibels for the mixer. No starting value is set here because FillControls reads the mixer
    // whenever the menu opens.
    m->masterVol = Level(p, "MasterVolumeSlider", Translate("Settings.MasterVolume"), 0, 0, 1, false, m, &MenuElements::SetMasterVolume);
    m->musicVol = Level(p, "MusicVolumeSlider", Translate("Settings.MusicVolume"), 1, 0, 1, false, m, &MenuElements::SetMusicVolume);
    m->SFXVol = Level(p, "EffectsVolumeSlider", Translate("Settings.EffectsVolume"), 2, 0, 1, false, m, &MenuElements::SetSFXVolume);
    m->voiceVol = Level(p, "VoiceVolumeSlider", Translate("Settings.VoiceVolume"), 3, 0, 1, false, m, &MenuElements::SetVoiceVolume);
    BackToSettings(panel, m);
    m->AudioPanel = panel;
}

void VideoPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "VideoPanel", Translate("Settings.Video"));
    Transform* p = panel->transform();
    // The buttons of this panel act on its own component and not on MenuElements, so the component
    // has to exist before they are bound.
    auto* video = panel->AddComponent<VideoSettingsPanel>();
    // Action returns the button while the component holds on to its caption, so this fetches the
    // Text child. The captions themselves are left empty here.
    auto text = [](Button* b) { return b->GetComponentInChildren<Text>(true); };
    video->QualityText = text(Action(p, "QualityButton", "", {0.5f, 1}, {0, -90}, video, &VideoSettingsPanel::OnQualityNext, {420, 48}));
    video->TierText = text(Action(p, "TierButton", "", {0.5f, 1}, {0, -156}, video, &VideoSettingsPanel::OnTierNext, {420, 48}));
    video->ColorCorrectionText = text(Action(p, "ColorCorrectionButton", "", {0.5f, 1}, {0, -222}, video,
                                             &VideoSettingsPanel::OnColorCorrectionToggle, {420, 48}));
    Text* tip = Label(p, "RestartGameTip", Translate("Video.RestartTip"), {0.5f, 1}, {0, -290}, {780, 30});
    tip->SetAlignment(TextAnchor::MiddleCenter);
    // The tip starts hidden and its object goes to the component; nothing in this builder shows it
    // again.
    tip->gameObject()->SetActive(false);
    video->RestartGameTip = tip->gameObject();
    BackToSettings(panel, m);
    m->VideoPanel = panel;
}

void WorldPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "WorldPanel", Translate("Settings.World"));
    Transform* p = panel->transform();
    // Placed from the bottom edge, while the switch in BigMapPanel hangs from the top, so the two
    // do not overlap when both are visible.
    Label(p, "WorldNothingText", Translate("Settings.WorldNothing"), {0.5f, 0}, {0, 80}, {780, 30})
        ->SetAlignment(TextAnchor::MiddleCenter);
    auto* world = panel->AddComponent<WorldSettingsPanel>();
    // A container stretched over the whole panel, so that Row positions mean the same inside it as
    // in the panel itself. It starts hidden and is handed to WorldSettingsPanel along with the
    // toggle.
    GameObject* big = GameObject::Create("BigMapPanel", p);
    big->AddComponent<RectTransform>()->Stretch();
    Toggle* toggle = CheckBox(big->transform(), "BetterTexturesToggle", Translate("Settings.BetterTextures"), Row(0));
    // Bound by hand because Switch takes handlers of MenuElements only.
    Ref<WorldSettingsPanel> ref(world);
    toggle->onValueChanged.AddListener([ref](bool) {
        if (WorldSettingsPanel* w = ref.get()) w->BetterTexturesChanged();
    });
    big->SetActive(false);
    world->BigMapPanel = big;
    world->BetterTexturesToggle = toggle;
    BackToSettings(panel, m);
    m->WorldPanel = panel;
}

void PhysicsPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "PhysicsPanel", Translate("Settings.Physics"));
    Transform* p = panel->transform();
    // The slider moves in whole steps between the two constants, and MenuElements converts its
    // value to the fixed time step and back.
    m->PhysicsAccuracySlider = Level(p, "PhysicsAccuracySlider", Translate("Settings.PhysicsAccuracy"), 0,
                                     GameConstants::PhysicsSliderMin, GameConstants::PhysicsSliderMax, true, m,
                                     &MenuElements::SetPhysicsAccuracy);
    // Row(2) is at y -180, clear of the slider at -80 and of the tip at -260.
    m->RecalculateServiceToggle = Switch(p, "RecalculateMassToggle", Translate("Settings.RecalculateMass"), 2, m,
                                         &MenuElements::RecalculateMass);
    Label(p, "PhysicsTip", Translate("Settings.PhysicsTip"), {0.5f, 1}, {0, -260}, {780, 60}, 16);
    BackToSettings(panel, m);
    m->PhysicsPanel = panel;
}

void LuaPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "LuaPanel", Translate("Settings.Lua"));
    // The translated text is followed by the device's own mods path on a new line, put together
    // once when the menu is built.
    Label(panel->transform(), "LuaText", Translate("Settings.LuaText") + "\n" + Application::persistentDataPath() + "/mods",
          {0.5f, 1}, {0, -80}, {780, 160});
    BackToSettings(panel, m);
    m->LuaPanel = panel;
}

void AdminPanel(Transform* menu, MenuElements* m) {
    GameObject* panel = Panel(menu, "AdminPanel", Translate("Settings.Admin"));
    panel->SetActive(false);
    Transform* p = panel->transform();
    auto* admin = panel->AddComponent<AdminSettingsPanel>();
    admin->IdText = Label(p, "AdminIdText", "", {0.5f, 1}, {0, -70}, {780, 30});
    // PasswordAskPanel and AdminContentPanel are stretched over the same area, and the log-in and
    // debug mode buttons even share the position (0, -190). Showing both containers at once would
    // stack their controls, so AdminSettingsPanel gets both objects.
    GameObject* ask = GameObject::Create("PasswordAskPanel", p);
    ask->AddComponent<RectTransform>()->Stretch();
    GameObject* field = Box(ask->transform(), "AdminPasswordField", {0.5f, 1}, {0, -130}, {360, 36}, kField);
    admin->PasswordField = field->AddComponent<InputField>();
    Label(field->transform(), "AdminPasswordText", "", {0.5f, 0.5f}, {0, 0}, {340, 30});
    Action(ask->transform(), "AdminLogInButton", Translate("Admin.LogIn"), {0.5f, 1}, {0, -190}, admin, &AdminSettingsPanel::LogIn);
    GameObject* content = GameObject::Create("AdminContentPanel", p);
    content->AddComponent<RectTransform>()->Stretch();
    Action(content->transform(), "AdminShowAdButton", Translate("Admin.ShowAd"), {0.5f, 1}, {-130, -130}, admin,
           &AdminSettingsPanel::ShowAd);
    Action(content->transform(), "AdminTestScreenButton", Translate("Admin.TestScreen"), {0.5f, 1}, {130, -130}, admin,
           &AdminSettingsPanel::ShowTestScreen);
    admin->ActivateDebugModeButton = Action(content->transform(), "AdminDebugModeButton", Translate("Admin.DebugMode"),
                                            {0.5f, 1}, {0, -190}, admin, &AdminSettingsPanel::ActivateDebugMenu)
                                         ->gameObject();
    Button* commands = UiLayout::MakeButton(content->transform(), "AdminDebugCommandsButton", "Label",
                                            Translate("Admin.DebugCommands"), {0.5f, 1}, {0, -250}, {240, 44}, kControl);
    commands->gameObject()->SetActive(false);
    admin->DebugCommandsPanelButtln = commands->gameObject();
    admin->PasswordAskPanel = ask;
    admin->ContentPanel = content;
    BackToSettings(panel, m);
    m->AdminPanel = panel;
}

// A centred question over the dark panel with its buttons, inactive.
GameObject* Dialog(Transform* menu, const char* name, const std::string& question, const Vector2& size = {560, 220}) {
    GameObject* dialog = Box(menu, name, {0.5f, 0.5f}, {0, 0}, size, kPanel);
    // The text width follows the dialog's: 560 - 40 = 520 by default, and 580 for the export
    // dialog.
    Label(dialog->transform(), std::string(name) + "Text", question, {0.5f, 1}, {0, -24}, {size.x - 40, 100}, 20)
        ->SetAlignment(TextAnchor::MiddleCenter);
    dialog->SetActive(false);
    return dialog;
}

void Dialogs(Transform* menu, MenuElements* m) {
    // Made after the panels and before the dialogs, so it darkens the former and stays under the
    // latter. The three dialogs share it, and MenuElements shows and hides it together with them.
    GameObject* dark = GameObject::Create("DarkPanel", menu);
    dark->AddComponent<RectTransform>()->Stretch();
    dark->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.5f));
    dark->SetActive(false);
    m->DarkPanel = dark;

    GameObject* confirm = Dialog(menu, "ConfirmPanel", Translate("Settings.LeaveWithoutSaving"));
    // Calls MainMenu directly; MainMenuAndAskConfirm would put the same question again.
    Action(confirm->transform(), "ConfirmMainMenuButton", Translate("Settings.Leave"), {0.5f, 0}, {-130, 24}, m,
           &MenuElements::MainMenu, {220, 44}, kDanger);
    Action(confirm->transform(), "ConfirmStayButton", Translate("Settings.Stay"), {0.5f, 0}, {130, 24}, m,
           &MenuElements::CloseConfirm, {220, 44});
    m->ConfirmPanel = confirm;

    GameObject* unsafe = Dialog(menu, "DangerousSaveConfirmPanel", Translate("Settings.DangerousSave"));
    Action(unsafe->transform(), "DangerousSaveConfirmButton", Translate("Settings.SaveAnyway"), {0.5f, 0}, {-130, 24}, m,
           &MenuElements::OnDangerousSaveConfirmed, {220, 44}, kDanger);
    Action(unsafe->transform(), "DangerousSaveWaitButton", Translate("Settings.Wait"), {0.5f, 0}, {130, 24}, m,
           &MenuElements::OnDangerousSaveWait, {220, 44});
    m->DangerousSaveConfirmPanel = unsafe;

    GameObject* exportPanel = Dialog(menu, "ExportPanel", Translate("Export.Choose"), {620, 240});
    // Button centres are 150 units apart, so four formats land at -225, -75, 75 and 225, even
    // about the middle. A fifth would land at 375, past the dialog's half width of 310.
    float x = -225;
    for (std::string_view format : MenuElements::kExportFormats) {
        const std::string key(format);
        Button* b = UiLayout::MakeButton(exportPanel->transform(), "Export_" + key, "Label", key, {0.5f, 0}, {x, 84},
                                         {140, 44}, kControl);
        // Bound by hand because ExportMachine needs the format's name, which Action's handlers
        // without arguments cannot pass. The name is captured by value since `key` ends with its
        // turn of the loop.
        Ref<MenuElements> ref(m);
        b->onClick.AddListener([ref, key] {
            if (MenuElements* e = ref.get()) e->ExportMachine(key);
        });
        x += 150;
    }
    Action(exportPanel->transform(), "ExportCancelButton", Translate("Menu.Back"), {0.5f, 0}, {0, 20}, m,
           &MenuElements::CloseExportPanel, {200, 40});
    m->ExportPanel = exportPanel;

    GameObject* toast = Box(menu, "Toast", {0.5f, 1}, {0, -20}, {760, 64}, Color(0.12f, 0.35f, 0.18f, 0.97f));
    // The text runs from 16 to 676 of the 760 units, which keeps it clear of the close button
    // starting at 706.
    m->ToastMessage = Label(toast->transform(), "ToastMessage", "", {0, 0.5f}, {16, 0}, {660, 56}, 16);
    m->ToastMessage->SetAlignment(TextAnchor::MiddleLeft);
    Action(toast->transform(), "ToastCloseButton", "X", {1, 0.5f}, {-10, 0}, m, &MenuElements::CloseSaveToast, {44, 44});
    toast->SetActive(false);
    m->Toast = toast;
}

}  // namespace

GameObject* InGameMenu::Build(Transform* canvas, DependencyInjector& injector) {
    // This object and the exporter's are created without the menu as parent, so closing the menu
    // does not deactivate them.
    GameObject::Create("ColorCorrectionManager")->AddComponent<ColorCorrectionManager>();
    auto* exporter = GameObject::Create("NorvixExporter")->AddComponent<NorvixExporter>();

    GameObject* menu = GameObject::Create("InGameMenu", canvas);
    menu->SetActive(false);  // the elements wake when the menu first opens, with their fields set
    menu->AddComponent<RectTransform>()->Stretch();
    menu->AddComponent<Image>()->SetColor(kShade);
    Transform* t = menu->transform();
    auto* m = menu->AddComponent<MenuElements>();
    m->Exporter = exporter;

    // The presenter opens the menu, so it sits on the canvas: on the menu object it would be
    // inactive together with it.
    auto* presenter = canvas->gameObject()->AddComponent<MenuPresenter>();
    presenter->Menu = menu;
    presenter->Elements = m;
    presenter->InputManager = injector.InputManager;
    presenter->PopupsRoot = canvas;
    // A plain pointer to the caller's injector, which therefore has to outlive the presenter's use
    // of it.
    presenter->Injector = &injector;

    GameObject* column = Box(t, "InGameMenuButtons", {0, 0.5f}, {30, -25}, {300, 580}, kPanel);
    Transform* c = column->transform();
    Label(c, "InGameMenuTitle", Translate("Settings.Menu"), {0.5f, 1}, {0, -16}, {260, 36}, 26)
        ->SetAlignment(TextAnchor::MiddleCenter);
    const Entry entries[] = {
        {"MenuSaveButton", "Settings.Save", &MenuElements::SaveGame},
        {"MenuSaveAndQuitButton", "Settings.SaveAndQuit", &MenuElements::SaveGameAndQuit},
        {"MenuExportButton", "Export.Button", &MenuElements::ShowExportPanel},
        {"MenuSettingsButton", "Settings.Title", &MenuElements::ShowSettingsPanel},
        {"MenuAboutButton", "Settings.About", &MenuElements::ShowAboutPanel},
        {"MenuMainMenuButton", "Settings.MainMenu", &MenuElements::MainMenuAndAskConfirm},
        {"MenuQuitButton", "MainMenu.Exit", &MenuElements::QuitGame},
    };
    // Resume and the on-screen button at the end of Build share MenuPresenter::Pause, so that
    // method has to serve for closing as well as for opening.
    Action(c, "MenuResumeButton", Translate("Settings.Resume"), {0.5f, 1}, {0, -70}, presenter, &MenuPresenter::Pause, {260, 48});
    // One step of 58 below Resume's -70. The seventh button ends up at -128 - 6 * 58 = -476, which
    // still fits the column's height of 580; an eighth at -534 would touch its lower edge.
    float y = -128;
    for (const Entry& e : entries) {
        Action(c, e.name, Translate(e.key), {0.5f, 1}, {0, y}, m, e.action, {260, 48});
        y -= 58;
    }

    // Every panel builder stores its panel in `m`. Without that, the matching Show method would
    // hide the other panels and show nothing.
    AboutPanel(t, m);
    SettingsPanel(t, m);
    CommonPanel(t, m);
    AudioPanel(t, m);
    VideoPanel(t, m);
    WorldPanel(t, m);
    PhysicsPanel(t, m);
    LuaPanel(t, m);
    AdminPanel(t, m);
    Dialogs(t, m);

    // The pause button on the screen, for touch and the free cursor alike.
    Action(canvas, "MenuButton", Translate("Settings.Menu"), {0, 1}, {20, -20}, presenter, &MenuPresenter::Pause, {120, 40});
    return menu;
}
