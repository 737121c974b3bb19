#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/services/ItemType.h"
#include "engine/math/Color.h"
#include "engine/platform/CallbackToken.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Button;
class InventoryItemList;
class QuickAccessInventoryPanel;
class QuickAccessSlots;
class RectTransform;
class SmartInputManager;
class Text;

// The inventory window: a grid of every item with the selected one's name, description and credit,
// from which items go into the quick-access slots, and its own bar whose buttons empty slots.
// While it is shown the mouse cursor is free for it (the first-person view locks it for looking).
class InventoryPopup final : public Behaviour {
public:
    static constexpr int kColumns = 8;
    static constexpr float kRowPitch = 100.0f;  // one row of cells in the scrolled grid, canvas units

    Ref<GameObject> DarkBack;
    std::shared_ptr<InventoryItemList> Inventory;
    std::shared_ptr<QuickAccessSlots> QuickAccess;
    Ref<GameObject> FirstButton;  // the first cell; the others are its copies beside it
    Color EmptyColor = Color(1, 1, 1, 0);
    Color ItemColor = Color::white;
    Ref<GameObject> Selection;
    Ref<Text> ItemName;
    Ref<Text> ItemDescription;
    Ref<Text> Credit;
    Ref<RectTransform> Content;
    Ref<::QuickAccessInventoryPanel> QuickAccessInventoryPanel;
    Ref<SmartInputManager> InputManager;  // holds the cursor lock

    InventoryPopup() = default;
    // The cells' click registrations belong to this one window.
    InventoryPopup(const InventoryPopup&) = delete;

    // Builds the grid: a row of 8 cells more than the items fill.
    void Init();
    void ShowPopup();
    void Close();
    // A tap on a cell selects its item; a second tap on it within the double-click interval adds it
    // to quick access. Empty cells do nothing.
    void OnItemClick(int cell);
    // The selected item into the first free slot from the start of the popup bar's row on.
    void OnAddToQuickAccessClick();
    // Empties the slot of that button of the popup's bar.
    void OnQuickAccessItemRemovedClicked(int button);
    void OnCreditsClicked();
    // The button of the first cell whose item is of that kind; null when none.
    Button* GetItemButton(ItemType type) const;

    int SelectedPosition() const { return selected_; }
    int CellCount() const { return cellCount_; }
    GameObject* Cell(int index) const;

private:
    void BuildGrid();
    void ClearDetails();
    void HideSelection();
    void ShowSelection(GameObject& cell);
    int RowStartSlot() const;

    int selected_ = -1;
    std::string creditLink_;
    std::vector<Ref<GameObject>> cells_;
    std::vector<CallbackToken> cellClicks_;
    int lastTapCell_ = -1;
    float lastTapTime_ = 0.0f;
    int cellCount_ = 0;
    Ref<Transform> selectionHome_;
    bool relockCursor_ = false;
};
