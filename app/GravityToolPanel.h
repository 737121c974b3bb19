#pragma once

class GameObject;

// The gravity tool's panel, shown while a machine is lifted. Its delete button asks first: the
// GravityToolDeletePopup's Delete deletes what is carried, Cancel (or Escape) keeps it.
class GravityToolPanel {
public:
    // Makes `panel` a canvas holding the delete button and its popup (hidden).
    static void Build(GameObject& panel);
};
