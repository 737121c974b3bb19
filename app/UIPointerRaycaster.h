#pragma once

class GameObject;
struct PointerEventData;

// Whether a finger is over some control other than a given one.
class UIPointerRaycaster {
public:
    // Fingers on the screen; a held mouse button counts as one.
    static int TouchCount();
    // False with nothing touching; else true when the topmost control under the pointer exists
    // and is not `target`.
    static bool IsOverOtherUI(const GameObject* target, const PointerEventData& pointer);
};
