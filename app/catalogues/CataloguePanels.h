#pragma once

class GameObject;
class LoadOrNewMenu;
class SlotsMenu;
class Transform;

// The downloadable-content panels of the menu scene: the saves catalogue (the slots menu's
// download button and the play screen's workshop button), the mods browser (the play screen's mods
// button) and the news feed (the main menu's news button). Reads the catalogue addresses from the
// data folder first.
namespace CataloguePanels {

void Build(Transform* canvas, LoadOrNewMenu* play, SlotsMenu* slots, GameObject* loading);

}  // namespace CataloguePanels
