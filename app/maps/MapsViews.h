#pragma once

#include <string>

class DownloadManager;
class GameObject;
class MapsBrowser;
class Transform;

// The screens and effects of custom maps, built in code for the menu and build scenes.
namespace MapsViews {

// The maps browser panel (inactive) with its card template, popups and controls.
MapsBrowser* BuildBrowser(Transform* canvas);
// The download manager's progress panel (hidden) and the manager itself.
DownloadManager* BuildDownloadManager(Transform* canvas);
// The cleanup of old maps, once per installation.
void AddOldMapsRemoval();
// The build scene's map effects: the ground's quality materials in the big world and the
// underwater tint on `camera`.
void AddToBuildScene(GameObject* camera, const std::string& worldName);

}  // namespace MapsViews
