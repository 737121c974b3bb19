#include "app/GravityToolPanel.h"

#include "app/services/Localization.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "online/replication/GravityToolDeletePopup.h"
#include "player/driving/ButtonKeyboard.h"

namespace {

std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }

}  // namespace

void GravityToolPanel::Build(GameObject& panel) {
    using UiLayout::Box;
    using UiLayout::MakeButton;
    if (!panel.GetComponent<RectTransform>()) panel.AddComponent<RectTransform>();
    if (!panel.GetComponent<Canvas>()) panel.AddComponent<Canvas>();
    Transform* canvas = panel.transform();
    const Color control(0.2f, 0.45f, 0.75f, 1), danger(0.75f, 0.2f, 0.15f, 1);

    GameObject* window = Box(canvas, "GravityToolDeletePopup", {0.5f, 0.5f}, {0, 0}, {420, 150},
                             Color(0.07f, 0.09f, 0.12f, 0.95f));
    auto* popup = window->AddComponent<GravityToolDeletePopup>();
    UiLayout::Label(window->transform(), "Label", Translate("Gravity.DeleteQuestion"), {0.5f, 1}, {0, -20}, {380, 32}, 20);
    Button* confirm = MakeButton(window->transform(), "GravityToolDeleteConfirm", "Label", Translate("Gravity.Delete"), {0.5f, 0},
                                 {-90, 20}, {150, 40}, danger);
    Button* cancel = MakeButton(window->transform(), "GravityToolDeleteCancel", "Label", Translate("Gravity.Cancel"), {0.5f, 0},
                                {90, 20}, {150, 40}, control);
    cancel->gameObject()->AddComponent<ButtonKeyboard>()->KeyCode = KeyCode::Escape;
    window->SetActive(false);

    Button* ask = MakeButton(canvas, "GravityToolDeleteButton", "Label", Translate("Gravity.Delete"), {1, 0.5f}, {-20, 0}, {150, 40},
                             danger);
    Ref<GameObject> shown(window);
    Ref<GravityToolDeletePopup> target(popup);
    ask->onClick.AddListener([shown] {
        if (GameObject* w = shown.get()) w->SetActive(true);
    });
    cancel->onClick.AddListener([shown] {
        if (GameObject* w = shown.get()) w->SetActive(false);
    });
    confirm->onClick.AddListener([shown, target] {
        if (GameObject* w = shown.get()) w->SetActive(false);
        if (GravityToolDeletePopup* p = target.get()) p->Delete();
    });
}
