/*
 * Fills a grid of cells from the item list and turns taps on them into a selection or a
 * quick-access entry. Init and ShowPopup both rebuild the grid and then clear the details, so each
 * opening starts with nothing selected. Cells are created once and reused, while their pictures
 * and click handlers are renewed on each build. A single selection marker moves between the cells,
 * and has to be taken out of them before any cell is copied.
 */
#include "app/inventory/InventoryPopup.h"

#include <cctype>

#include "app/inventory/ItemIcon.h"
#include "app/inventory/QuickAccessInventoryPanel.h"
#include "app/services/AdsManager.h"
#include "app/services/AnalyticsService.h"
#include "app/services/GameConstants.h"
#include "app/services/ItemInfo.h"
#include "app/services/RatePromptPrefs.h"
#include "core/EventBus.h"
#include "core/TutorialHooks.h"
#include "core/inventory/InventoryItemList.h"
#include "core/inventory/QuickAccessSlots.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/input/SmartInputManager.h"

void InventoryPopup::Init() {
    BuildGrid();
    ClearDetails();
}

void InventoryPopup::ShowPopup() {
    gameObject()->SetActive(true);
    if (GameObject* back = DarkBack.get()) back->SetActive(true);
    BuildGrid();
    ClearDetails();
    AnalyticsService::LogEvent("inventory popup open");
    AdsManager::ShowInterstitial("inventoryopen");
    // The flag is set only when this window itself freed the cursor, so Close does not lock a
    // cursor that was free before.
    if (SmartInputManager* input = InputManager.get(); input && input->cursorBlocked()) {
        input->UnblockCursor();
        relockCursor_ = true;
    }
}

void InventoryPopup::Close() {
    if (GameObject* back = DarkBack.get()) back->SetActive(false);
    gameObject()->SetActive(false);
    AnalyticsService::LogEvent("inventory close");
    if (relockCursor_) {
        relockCursor_ = false;
        if (SmartInputManager* input = InputManager.get()) input->BlockCursor();
    }
    if (RatePromptPrefs::ShouldShowRatePopup(TutorialHooks::Runs())) EventBus::DispatchEvent("ShowRatePopup");
}

void InventoryPopup::OnItemClick(int cell) {
    // Real time: a mod may slow or stop the game clock, which must not turn two taps into one.
    const float now = Time::unscaledTime();
    // The first tap has already set selected_ to this cell, so the second can add it directly. The
    // add leaves lastTapTime_ alone, so the interval is counted from the tap that selected.
    if (cell == lastTapCell_ && now - lastTapTime_ < GameConstants::DoubleClickInterval) {
        OnAddToQuickAccessClick();
        return;
    }
    // Empty cells leave here before the tap is recorded, so they keep the current selection and
    // cannot start a double tap.
    if (!Inventory || cell < 0 || size_t(cell) >= Inventory->size()) return;
    const ItemInfo& item = (*Inventory)[size_t(cell)];
    if (GameObject* go = Cell(cell)) ShowSelection(*go);
    selected_ = cell;
    if (Text* t = ItemName.get()) t->SetText(item.Title);
    if (Text* t = ItemDescription.get()) t->SetText(item.Description);
    if (Text* t = Credit.get()) t->SetText(item.Credit.value_or(std::string()));
    creditLink_ = item.CreditLink.value_or(std::string());
    lastTapCell_ = cell;
    lastTapTime_ = now;
}

void InventoryPopup::OnAddToQuickAccessClick() {
    if (selected_ < 0 || !QuickAccess) return;
    QuickAccess->SetSlot(selected_, RowStartSlot());
}

void InventoryPopup::OnQuickAccessItemRemovedClicked(int button) {
    if (!QuickAccess || button < 0 || button >= QuickAccessBar::kButtonCount) return;
    // Buttons count from 0 within the shown row: button 3 on row 1 clears slot kButtonCount + 3.
    QuickAccess->ClearSlot(button + RowStartSlot());
}

void InventoryPopup::OnCreditsClicked() {
    if (!creditLink_.empty()) Application::OpenURL(creditLink_);
}

Button* InventoryPopup::GetItemButton(ItemType type) const {
    if (!Inventory) return nullptr;
    // Cell i shows item i, so the item's index finds its button. The search also stops at the last
    // cell, since the grid may not be built yet.
    for (size_t i = 0; i < Inventory->size() && i < cells_.size(); ++i) {
        if ((*Inventory)[i].ItemType != type) continue;
        GameObject* go = cells_[i].get();
        return go ? go->GetComponent<Button>() : nullptr;
    }
    return nullptr;
}

GameObject* InventoryPopup::Cell(int index) const {
    if (index < 0 || size_t(index) >= cells_.size()) return nullptr;
    return cells_[size_t(index)].get();
}

void InventoryPopup::BuildGrid() {
    GameObject* first = FirstButton.get();
    if (!first) return;
    HideSelection();  // a marker inside the first cell would be copied with it
    // The division rounds down to full rows before one row is added: 0 items give 8 cells, 13 give
    // 16 and 16 give 24.
    const size_t items = Inventory ? Inventory->size() : 0;
    // Always a free row after the last item.
    cellCount_ = int(items / kColumns * kColumns + kColumns);
    // Two rows make a scroll height of 2 * 100 + 10 = 210.
    if (RectTransform* content = Content.get())
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                           float(cellCount_ / kColumns) * kRowPitch + 10.0f);
    if (cells_.empty()) cells_.emplace_back(first);
    // Trailing digits are cut so that copies get their own index: a first cell named "Cell0" is
    // followed by "Cell1", "Cell2" and so on.
    std::string base = first->name();
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    Transform* parent = first->transform()->parent();
    while (cells_.size() < size_t(cellCount_)) {
        GameObject* copy = Instantiate(first, parent);
        if (!copy) break;
        copy->SetName(base + std::to_string(cells_.size()));
        cells_.emplace_back(copy);
    }
    // The old registrations go before new ones are made. A cell with two handlers would report one
    // tap twice, which OnItemClick would take for a double tap.
    cellClicks_.clear();
    for (size_t i = 0; i < cells_.size(); ++i) {
        GameObject* go = cells_[i].get();
        if (!go) continue;
        // Cells are not destroyed when the list gets shorter; those beyond the count are hidden
        // and can be shown again by a later build.
        go->SetActive(int(i) < cellCount_);
        ItemIcon::Draw(*go, i < items ? &(*Inventory)[i] : nullptr, EmptyColor, ItemColor);
        if (Button* button = go->GetComponent<Button>()) {
            // The handler holds a Ref and checks it on each click, so it does nothing once the
            // window is gone.
            Ref<InventoryPopup> self(this);
            const int cell = int(i);
            cellClicks_.push_back(button->onClick.Subscribe([self, cell] {
                if (InventoryPopup* p = self.get()) p->OnItemClick(cell);
            }));
        }
    }
}

void InventoryPopup::ClearDetails() {
    for (const Ref<Text>& text : {ItemName, ItemDescription, Credit})
        if (Text* t = text.get()) t->SetText(std::string());
    creditLink_.clear();
    selected_ = -1;
    // With no last cell, the first tap after reopening can only select, however soon it comes.
    lastTapCell_ = -1;
    HideSelection();
}

void InventoryPopup::HideSelection() {
    GameObject* marker = Selection.get();
    if (!marker) return;
    // The original parent is remembered before the marker first moves into a cell; afterwards its
    // parent would be that cell.
    if (!selectionHome_) selectionHome_ = marker->transform()->parent();
    if (Transform* home = selectionHome_.get(); home && marker->transform()->parent() != home)
        marker->transform()->SetParent(home, false);
    marker->SetActive(false);
}

void InventoryPopup::ShowSelection(GameObject& cell) {
    GameObject* marker = Selection.get();
    if (!marker) return;
    if (!selectionHome_) selectionHome_ = marker->transform()->parent();
    // Inside the cell it scrolls and clips with it; first, so the cell's picture and title stay on top.
    marker->transform()->SetParent(cell.transform(), false);
    marker->transform()->SetAsFirstSibling();
    // SetParent with false keeps the local placement, so the offset is zeroed to put the marker at
    // its anchor in the new cell.
    if (auto* rect = marker->GetComponent<RectTransform>()) rect->anchoredPosition = Vector2::zero;
    marker->SetActive(true);
}

int InventoryPopup::RowStartSlot() const {
    const ::QuickAccessInventoryPanel* bar = QuickAccessInventoryPanel.get();
    // Without a bar, row 0 is used, so slots count from 0.
    return (bar ? bar->CurrentRow : 0) * QuickAccessBar::kButtonCount;
}
