#pragma once

class Transform;

// The build screen's blueprint screens, made in code: the save form (on the gravity tool's panel,
// for the lifted machine), the browser with its button, and the save progress overlay.
namespace BlueprintScreens {

// The "Save blueprint" button and the form it opens, under the gravity tool's panel.
void AddSaveForm(Transform& panel);
// The "Blueprints" button, the browser it opens and the progress overlay, on the build canvas.
void AddBrowser(Transform& canvas);

}  // namespace BlueprintScreens
