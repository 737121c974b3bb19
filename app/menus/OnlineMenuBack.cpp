/*
 * Checks each frame that the online canvas is on its front panel before asking for the back key,
 * so presses on deeper panels are ignored here.
 */
#include "app/menus/OnlineMenuBack.h"

#include "app/menus/MenuKeys.h"
#include "engine/scene/GameObject.h"
#include "online/replication/ui/OnlineModsCanvas.h"

void OnlineMenuBack::Update() {
    const OnlineModsCanvas* screens = Screens.get();
    if (!screens || screens->CurrentPanel() != screens->Front.get()) return;
    if (!MenuKeys::BackPressedOn(gameObject())) return;
    gameObject()->SetActive(false);
    if (GameObject* play = PlayScreen.get()) play->SetActive(true);
}
