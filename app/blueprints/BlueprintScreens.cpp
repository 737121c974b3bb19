/*
 * Builds the save form, the blueprint browser and the save progress overlay as object trees, and
 * connects their buttons to the components that do the work. Each window is switched off before
 * its popup component is added, so the component's fields are filled before it wakes. The buttons
 * that open the windows sit outside them, on the parent, since a button inside a hidden window
 * couldn't be pressed. Listeners hold Refs and do nothing once their target is gone.
 */
#include "app/blueprints/BlueprintScreens.h"

#include <string>

#include "app/blueprints/BlueprintItem.h"
#include "app/blueprints/BlueprintPreview.h"
#include "app/blueprints/LoadBlueprintPopup.h"
#include "app/blueprints/LocalBluePrintsScrollView.h"
#include "app/blueprints/SaveBlueprintPopup.h"
#include "app/blueprints/SaveProgressScreen.h"
#include "app/services/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace {

using UiLayout::Box;

const Color kPanel(0.07f, 0.09f, 0.12f, 0.95f);
const Color kControl(0.2f, 0.45f, 0.75f, 1);
const Color kDanger(0.75f, 0.2f, 0.15f, 1);
const Color kRow(0.16f, 0.19f, 0.24f, 1);
const Color kField(0.9f, 0.9f, 0.9f, 1);

// A missing translation becomes an empty string, so the control is still built but has no caption.
std::string Tr(const std::optional<std::string>& text) { return text.value_or(std::string()); }

// The label object is named after the button, as in "SaveBlueprintConfirm" and
// "SaveBlueprintConfirmLabel", which keeps the names distinct for lookups.
Button* MakeButton(Transform* parent, const std::string& name, const std::string& caption, const Vector2& anchor,
                   const Vector2& position, const Vector2& size, const Color& color = kControl) {
    return UiLayout::MakeButton(parent, name, name + "Label", caption, anchor, position, size, color);
}

// A translucent black sheet that fills the parent and starts hidden. Callers create it before
// their window, so the window comes later among the siblings and lies over it.
GameObject* DarkBack(Transform* parent, const std::string& name) {
    GameObject* back = GameObject::Create(name, parent);
    back->AddComponent<RectTransform>()->Stretch();
    back->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.45f));
    back->SetActive(false);
    return back;
}

// One row of the form, with y measured from the window's top edge, so lower rows have more
// negative values. The caption covers x 20 to 150, where the field begins; the field ends at 480,
// leaving a margin of 20 in the 500-wide form.
InputField* Field(Transform* parent, const std::string& name, const std::string& caption, float y, int limit) {
    UiLayout::Label(parent, name + "Caption", caption, {0, 1}, {20, y}, {130, 30}, 16);
    GameObject* go = Box(parent, name, {0, 1}, {150, y}, {330, 30}, kField);
    auto* field = go->AddComponent<InputField>();
    field->SetCharacterLimit(limit);
    return field;
}

}  // namespace

void BlueprintScreens::AddSaveForm(Transform& panel) {
    GameObject* back = DarkBack(&panel, "SaveBlueprintDarkBack");
    GameObject* window = Box(&panel, "SaveBlueprintPopup", {0.5f, 0.5f}, {0, 0}, {500, 290}, kPanel);
    window->SetActive(false);  // wakes when first shown, with its fields set
    Transform* w = window->transform();
    UiLayout::Label(w, "SaveBlueprintTitle", Tr(Localization::Translate("Blueprint.SaveTitle")), {0.5f, 1}, {0, -12},
                    {460, 30}, 20);
    auto* popup = window->AddComponent<SaveBlueprintPopup>();
    popup->DarkBack = back;
    // The rows are 40 apart and 30 high, leaving 10 between them. The name and the author take up
    // to 40 characters, the description up to 200.
    popup->BlueprintName = Field(w, "BlueprintNameField", Tr(Localization::Translate("Blueprint.Name")), -60, 40);
    popup->Description =
        Field(w, "BlueprintDescriptionField", Tr(Localization::Translate("Blueprint.Description")), -100, 200);
    popup->Author = Field(w, "BlueprintAuthorField", Tr(Localization::Translate("Blueprint.Author")), -140, 40);
    // Shared by the form's buttons and by the opening button, which lies on the panel outside this
    // window.
    Ref<SaveBlueprintPopup> ref(popup);
    MakeButton(w, "SaveBlueprintConfirm", Tr(Localization::Translate("Blueprint.Save")), {0.5f, 0}, {-90, 20},
               {160, 40})
        ->onClick.AddListener([ref] {
            if (SaveBlueprintPopup* p = ref.get()) p->OnSaveClick();
        });
    MakeButton(w, "SaveBlueprintCancel", Tr(Localization::Translate("Blueprint.CancelEsc")), {0.5f, 0}, {90, 20},
               {160, 40})
        ->onClick.AddListener([ref] {
            if (SaveBlueprintPopup* p = ref.get()) p->Close();
        });

    // The overwrite question, over the form.
    GameObject* sure = Box(w, "SaveBlueprintSurePopup", {0.5f, 0.5f}, {0, 0}, {420, 150}, kPanel);
    // The question is a child of the form's window, so it can't be seen while the form is hidden.
    UiLayout::Label(sure->transform(), "SaveBlueprintSureText", Tr(Localization::Translate("Blueprint.Overwrite")),
                    {0.5f, 1}, {0, -20}, {380, 50}, 18);
    MakeButton(sure->transform(), "SaveBlueprintOverwrite", Tr(Localization::Translate("Blueprint.OverwriteYes")),
               {0.5f, 0}, {-90, 20}, {150, 40}, kDanger)
        ->onClick.AddListener([ref] {
            if (SaveBlueprintPopup* p = ref.get()) p->SaveAnyway();
        });
    // Declining hides only the question. The form stays open with its text, so another name can be
    // entered.
    Ref<GameObject> sureRef(sure);
    MakeButton(sure->transform(), "SaveBlueprintKeep", Tr(Localization::Translate("Blueprint.CancelEsc")), {0.5f, 0},
               {90, 20}, {150, 40})
        ->onClick.AddListener([sureRef] {
            if (GameObject* s = sureRef.get()) s->SetActive(false);
        });
    sure->SetActive(false);
    // The popup gets the question to show it itself; nothing here opens it.
    popup->SurePopup = sure;

    // A child of the panel and not of the window. Its click calls ShowPopup on a component whose
    // object may still be inactive.
    MakeButton(&panel, "SaveBlueprintButton", Tr(Localization::Translate("Blueprint.SaveButton")), {1, 0.5f},
               {-20, -50}, {150, 40})
        ->onClick.AddListener([ref] {
            if (SaveBlueprintPopup* p = ref.get()) p->ShowPopup();
        });
}

void BlueprintScreens::AddBrowser(Transform& canvas) {
    GameObject* back = DarkBack(&canvas, "LoadBlueprintDarkBack");
    GameObject* window = Box(&canvas, "LoadBlueprintPopup", {0.5f, 0.5f}, {0, 0}, {760, 520}, kPanel);
    window->SetActive(false);  // wakes when first shown, with its fields set
    Transform* w = window->transform();
    UiLayout::Label(w, "LoadBlueprintTitle", Tr(Localization::Translate("Blueprint.BrowserTitle")), {0.5f, 1},
                    {0, -12}, {720, 30}, 20);

    ScrollRect* scroll = UiLayout::ScrollArea(w, "BlueprintsScrollView", {0, 1}, {20, -52}, {360, 390}, kRow);
    auto* recycling = scroll->gameObject()->AddComponent<RecyclingListView>();
    // Must agree with the height of the row template below, also 44. With the spacing, rows start
    // every 48 units: eight of them take 8 * 44 + 7 * 4 = 380 of the area's 390.
    recycling->itemHeight = 44;
    recycling->spacing = 4;
    GameObject* row = Box(w, "BlueprintRowTemplate", {0.5f, 1}, {0, 0}, {352, 44}, Color(0.22f, 0.26f, 0.32f, 1));
    // The template stays hidden when the window is shown, so it doesn't appear as a stray row. Its
    // BlueprintItem is added while it is inactive and so doesn't wake here.
    row->SetActive(false);
    // Has to be on the same object as the BlueprintItem, which looks for its button there when it
    // wakes.
    row->AddComponent<Button>();
    auto* item = row->AddComponent<BlueprintItem>();
    // A narrow strip at the row's left edge, from x 4 to 10, clear of the title that starts at 18.
    // It is an object of its own so that selecting a row can switch it without touching the rest.
    item->Selection = Box(row->transform(), "BlueprintRowSelection", {0, 0.5f}, {4, 0}, {6, 36},
                          Color(1, 0.77f, 0.03f, 1));
    item->Selection->SetActive(false);
    // Takes no raycasts, so a click on the title reaches the row's button beneath it.
    UiLayout::Label(row->transform(), "BlueprintRowTitle", "", {0, 0.5f}, {18, 0}, {326, 36}, 16)
        ->SetRaycastTarget(false);
    recycling->itemTemplate = row;
    auto* list = scroll->gameObject()->AddComponent<LocalBluePrintsScrollView>();

    // Set 20 in from the right, it starts at 760 - 20 - 340 = 400. The list ends at 380, which
    // leaves a gap of 20 between them.
    GameObject* previewObject = Box(w, "BlueprintPreview", {1, 1}, {-20, -52}, {340, 390}, kRow);
    auto* preview = previewObject->AddComponent<BlueprintPreview>();
    preview->PreviewText = UiLayout::Label(previewObject->transform(), "BlueprintPreviewText",
                                           Tr(Localization::Translate("Blueprint.Preview")), {0.5f, 1}, {0, -6},
                                           {320, 24}, 16);
    // The height of 170 is only a starting value; showing a blueprint replaces it with one that
    // fits the picture's proportions. The width is the preview's own constant, so the two agree.
    GameObject* picture = Box(previewObject->transform(), "BlueprintPreviewImage", {0.5f, 1}, {0, -34},
                              {BlueprintPreview::kWidth, 170}, Color::white);
    preview->PreviewImage = picture->GetComponent<Image>();
    preview->DescriptionText = UiLayout::Label(previewObject->transform(), "BlueprintDescriptionText", "",
                                               {0.5f, 0}, {0, 8}, {320, 170}, 15);

    // Added after the list and the preview because it is handed both.
    auto* popup = window->AddComponent<LoadBlueprintPopup>();
    popup->ScrollView = list;
    popup->DarkBackground = back;
    popup->BlueprintPreview = preview;
    // Load, delete and share are given to the popup without a listener; only the close button is
    // connected here. The three are 150 wide and start at 20, 185 and 350, so 15 lies between
    // neighbours.
    popup->LoadButton = MakeButton(w, "LoadBlueprintButton", Tr(Localization::Translate("Blueprint.Load")), {0, 0},
                                   {20, 20}, {150, 40});
    popup->DeleteButton = MakeButton(w, "DeleteBlueprintButton", Tr(Localization::Translate("Blueprint.Delete")),
                                     {0, 0}, {185, 20}, {150, 40}, kDanger);
    popup->ShareButton = MakeButton(w, "ShareBlueprintButton", Tr(Localization::Translate("Blueprint.Share")),
                                    {0, 0}, {350, 20}, {150, 40});
    Ref<LoadBlueprintPopup> ref(popup);
    MakeButton(w, "CloseBlueprintsButton", Tr(Localization::Translate("Blueprint.CloseEsc")), {1, 0}, {-20, 20},
               {150, 40})
        ->onClick.AddListener([ref] {
            if (LoadBlueprintPopup* p = ref.get()) p->Close();
        });

    MakeButton(&canvas, "BlueprintsButton", Tr(Localization::Translate("Blueprint.OpenBrowser")), {1, 1},
               {-20, -70}, {150, 36})
        ->onClick.AddListener([ref] {
            if (LoadBlueprintPopup* p = ref.get()) p->ShowPopup();
        });

    // The progress overlay, above everything else on the canvas. Its component sits on an object
    // that stays active, so the save service's hooks are filled from the start.
    GameObject* holder = GameObject::Create("SaveProgressHolder", &canvas);
    // Without size or image the holder draws nothing; it only gives the overlay a centre to be
    // placed on.
    UiLayout::Place(holder, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* progress = holder->AddComponent<SaveProgressScreen>();
    GameObject* overlay = Box(holder->transform(), "SaveProgressScreen", {0.5f, 0.5f}, {0, 0}, {420, 150}, kPanel);
    // The component gets the overlay as a separate Root, so the overlay can be hidden while the
    // component's own object stays active.
    progress->Root = overlay;
    progress->FileName = UiLayout::Label(overlay->transform(), "SaveProgressFileName", "", {0.5f, 1}, {0, -12},
                                         {380, 28}, 18);
    // Both bars show a share from 0 to 1 and can't be dragged, since they report progress and take
    // no input. The lambda captures by reference, which is fine as it is used only within this
    // function.
    const auto slider = [&](const char* name, float y) {
        GameObject* go = Box(overlay->transform(), name, {0.5f, 1}, {0, y}, {360, 18}, Color(0.25f, 0.28f, 0.32f, 1));
        auto* s = go->AddComponent<Slider>();
        s->SetMinValue(0);
        s->SetMaxValue(1);
        s->SetInteractable(false);
        return s;
    };
    progress->MainSlider = slider("SaveProgressMainSlider", -50);
    progress->SecondSlider = slider("SaveProgressSecondSlider", -76);
    // The cancel button goes through a Ref as well, so a click after the screen is destroyed has
    // no effect.
    Ref<SaveProgressScreen> progressRef(progress);
    MakeButton(overlay->transform(), "SaveProgressCancel", Tr(Localization::Translate("Blueprint.CancelSave")),
               {0.5f, 0}, {0, 12}, {150, 36})
        ->onClick.AddListener([progressRef] {
            if (SaveProgressScreen* p = progressRef.get()) p->OnCancelClicked();
        });
    overlay->SetActive(false);
}
