#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Button;
class Image;
class SlotsMenu;
class Text;

// One row of the slots menu: a save file's slot name, version, date and size.
class SlotUI final : public Behaviour {
public:
    std::string SaveName;
    Ref<::SlotsMenu> SlotsMenu;
    Ref<Text> SaveNameText, SizeText, DateText;
    int32_t SaverVersion = 0;
    Ref<Image> Background;
    Ref<GameObject> OldVersion;
    Ref<Button> OpenButton, ShareButton, DeleteButton;

    // Binds the row's buttons to this row (a copied row answers for itself).
    void Awake() override;

    // Current-version colour without the badge, else grey with the old-version badge.
    void Refresh();
    void OnSlotClicked();
    void OnDeleteClicked();
    void OnShareClicked();
};
