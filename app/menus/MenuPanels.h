#pragma once

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class ScrollRect;

namespace MenuPanels {

// Shows or hides a panel the scene may leave unset.
inline void Show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* g = panel.get()) g->SetActive(on);
}

// The new level's world becomes the custom map of that folder name and shown name, started empty
// (no waiting save restored).
void ChooseCustomMap(const std::string& id, const std::string& name);

// A list's refresh: emptied now, filled once the frame ends, scrolled to its top once the layout of
// the new rows has run (two frame ends later).
Routine RefreshList(std::function<void()> clear, std::function<void()> fill, Ref<ScrollRect> scroll);

}  // namespace MenuPanels
