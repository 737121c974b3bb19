#include "tutorial/TutorialHand.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialControl.h"

void TutorialHand::Play(std::string clip) {
    clip_ = std::move(clip);
    const auto caption = Captions.find(clip_);
    if (Text* text = Caption.get()) text->SetText(caption == Captions.end() ? std::string() : caption->second);
}

void TutorialHand::PointAt(GameObject* target, GameObject* overlay) {
    target_ = target;
    overlay_ = overlay;
    Follow();
}

void TutorialHand::PointWhenShown(std::function<GameObject*()> find, GameObject* overlay) {
    target_ = nullptr;
    overlay_ = overlay;
    awaited_ = std::move(find);
}

void TutorialHand::LateUpdate() {
    if (awaited_) {
        GameObject* target = awaited_();
        if (!target) return;
        awaited_ = nullptr;
        target_ = target;
        if (GameObject* overlay = overlay_.get()) overlay->SetActive(true);
    }
    Follow();
}

void TutorialHand::Follow() {
    const GameObject* target = target_.get();
    if (!target) return;
    TutorialControls::MoveOver(*gameObject(), *target);
    if (RectTransform* rect = GetComponent<RectTransform>()) rect->sizeDelta = Size;
    if (GameObject* overlay = overlay_.get()) TutorialControls::MoveOver(*overlay, *target);
}
