#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "saves/BlueprintListItem.h"

class GameObject;

// The clickable part of one blueprint row: its model and the highlight shown while it is chosen.
class BlueprintItem final : public Behaviour {
public:
    BlueprintListItem Model;
    Ref<GameObject> Selection;  // the highlight

    // Its row's button (on this object) selects it.
    void Awake() override;

    bool Selected() const { return selected_; }
    void SetSelected(bool on);
    // Dispatches "BlueprintSelected" with the model's path.
    void OnClick() const;

private:
    bool selected_ = false;
};
