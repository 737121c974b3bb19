#include "app/shell/AndroidDialog.h"

#include <utility>

#include "app/shell/PopupKeys.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace {

const Color kPanel(0.07f, 0.09f, 0.12f, 0.95f);
const Color kControl(0.2f, 0.45f, 0.75f, 1);

// Closes its dialog by Escape when cancelable.
class DialogKeys final : public Behaviour {
public:
    bool Cancelable = false;
    void Update() override {
        if (Cancelable && PopupKeys::EscapePressedOn(gameObject())) Destroy(gameObject());
    }
};

void AddButton(GameObject* dialog, const char* name, const std::string& text, float x, std::function<void()> action) {
    Ref<GameObject> ref(dialog);
    UiLayout::MakeButton(dialog->transform(), name, "Label", text, {0.5f, 0}, {x, 14}, {150, 36}, kControl)
        ->onClick.AddListener([ref, action = std::move(action)] {
            if (action) action();
            if (GameObject* d = ref.get()) Destroy(d);
        });
}

GameObject* Dialog(const std::string& message, bool cancelable) {
    Canvas* canvas = GameObject::FindObjectOfType<Canvas>();
    if (!canvas) return nullptr;
    GameObject* dialog = UiLayout::Box(canvas->transform(), "AlertDialog", {0.5f, 0.5f}, {0, 0}, {420, 170}, kPanel);
    UiLayout::Label(dialog->transform(), "Message", message, {0.5f, 1}, {0, -16}, {390, 90});
    dialog->AddComponent<DialogKeys>()->Cancelable = cancelable;
    return dialog;
}

}  // namespace

GameObject* AndroidDialog::ShowOneButtonDialog(const std::string& message, const std::string& buttonText,
                                               std::function<void()> action) {
    GameObject* dialog = Dialog(message, false);
    if (dialog) AddButton(dialog, "PositiveButton", buttonText, 0, std::move(action));
    return dialog;
}

GameObject* AndroidDialog::ShowTwoButtonDialog(const std::string& message, const std::string& positiveText,
                                               const std::string& negativeText, std::function<void()> positiveAction,
                                               std::function<void()> negativeAction) {
    GameObject* dialog = Dialog(message, true);
    if (!dialog) return nullptr;
    AddButton(dialog, "PositiveButton", positiveText, -85, std::move(positiveAction));
    AddButton(dialog, "NegativeButton", negativeText, 85, std::move(negativeAction));
    return dialog;
}
