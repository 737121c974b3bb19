/*
 * Lays the hint ring over a target control and keeps a caption next to it. Play sets the caption's
 * words, PointAt or PointWhenShown sets the target, and LateUpdate places ring, overlay and
 * caption again so that they follow a control that moves. While a control is still awaited,
 * nothing is placed.
 */
#include "tutorial/TutorialHand.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/TutorialControl.h"

namespace {
// Above the ring, shifted sideways to stay on the screen; beside a control at the screen's right edge,
// to its left, clear of the buttons above and below it.
void PlaceCaption(RectTransform& band, const RectTransform& ring) {
    const Rect screen = Canvas::screenRect();
    // On a screen from 0 to 1000, a ring centred at 800 is past 750 and gets its caption on the
    // left.
    if (ring.screenRect().center().x > screen.x + screen.width * 0.75f) {
        band.anchorMin = band.anchorMax = {0, 0.5f};
        band.pivot = {1, 0.5f};
        band.anchoredPosition = {-12, 0};
        return;
    }
    band.anchorMin = band.anchorMax = band.pivot = {0.5f, 1};
    // Set back to the unshifted place before measuring, or last frame's shift would count in this
    // one. A band starting 30 left of the screen at scale 2 then moves by 15 units.
    band.anchoredPosition = {0, 64};
    const Rect r = band.screenRect();
    float dx = 0;
    if (r.x < screen.x) dx = screen.x - r.x;
    else if (r.xMax() > screen.xMax()) dx = screen.xMax() - r.xMax();
    band.anchoredPosition.x = dx / band.scale();
}
}  // namespace

void TutorialHand::Play(std::string clip) {
    clip_ = std::move(clip);
    const auto caption = Captions.find(clip_);
    // A clip with no entry in Captions empties the text, so the words of an earlier clip don't
    // linger.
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
        // The search ends with the first hit; later frames only follow the target.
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
    // MoveOver gave the ring the control's size; this brings back its own, with the centre
    // unchanged.
    if (RectTransform* rect = GetComponent<RectTransform>()) rect->sizeDelta = Size;
    if (GameObject* overlay = overlay_.get()) TutorialControls::MoveOver(*overlay, *target);
    const RectTransform* ring = GetComponent<RectTransform>();
    if (RectTransform* band = CaptionBand.get(); band && ring) PlaceCaption(*band, *ring);
}
