/*
 * Answers whether a widget takes input now and looks up its rectangle on demand.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }
