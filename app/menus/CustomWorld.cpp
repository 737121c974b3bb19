/*
 * Fills a map card's picture and turns a click on its button into an event carrying the map's id
 * and name.
 */
#include "app/menus/CustomWorld.h"

#include "core/EventBus.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "saves/SaveManager.h"
#include "saves/worlds/MapEventArgs.h"

void CustomWorld::Awake() {
    if (Button* open = OpenButton.get()) open->onClick.AddListener(this, [this] { OnOpenClicked(); });
}

void CustomWorld::Init() {
    // Without a path the card keeps the image it was built with.
    if (ImagePath.empty()) return;
    if (auto picture = SaveManager::LoadPicture(ImagePath))
        if (::Image* image = Image.get()) image->SetTexture(std::move(picture));
}

void CustomWorld::OnOpenClicked() {
    MapEventArgs args;
    args.ID = ID;
    // The id stands in when there is no title.
    args.Name = Title.get() ? Title->text() : ID;
    EventBus::DispatchEvent("OpenCustomMap", args);
}
