/*
 * Passes clicks on the four angle buttons to whichever row the editor currently points at. The row
 * sets ControllerRow and Index when one of its angles is selected, and it does the limiting and
 * display itself.
 */
#include "blocks/controller/ControllerEditButtons.h"

#include "blocks/controller/ControllerRow.h"
#include "engine/ui/Button.h"

void ControllerEditButtons::Awake() {
    if (Button* b = IncButton.get()) b->onClick.AddListener(this, [this] { OnIncClicked(); });
    if (Button* b = Inc1Button.get()) b->onClick.AddListener(this, [this] { OnInc1Clicked(); });
    if (Button* b = DecButton.get()) b->onClick.AddListener(this, [this] { OnDecClicked(); });
    if (Button* b = Dec1Button.get()) b->onClick.AddListener(this, [this] { OnDec1Clicked(); });
}

void ControllerEditButtons::OnIncClicked() {
    // The target is read at click time, so the listeners never need rebinding. The row's range
    // check ignores the initial Index of -1.
    if (::ControllerRow* row = ControllerRow.get()) row->OnIncClick(Index, 10);
}
void ControllerEditButtons::OnInc1Clicked() {
    if (::ControllerRow* row = ControllerRow.get()) row->OnIncClick(Index, 1);
}
void ControllerEditButtons::OnDecClicked() {
    if (::ControllerRow* row = ControllerRow.get()) row->OnDecClick(Index, 10);
}
void ControllerEditButtons::OnDec1Clicked() {
    if (::ControllerRow* row = ControllerRow.get()) row->OnDecClick(Index, 1);
}
