#pragma once

#include <memory>
#include <string>
#include <string_view>

struct Color;
class GameObject;
class Sprite;
struct ItemInfo;

// The picture of an inventory entry and the look of a button that shows one. A mod entry's icon is a
// picture file read through the scene's mod block registry; built-in icons are not shipped as
// pictures, so such buttons show the entry's title in their "Caption" label instead.
class ItemIcon {
public:
    // The entry's sprite, or null when it has none (built-in entries, no registry in the scene).
    static std::shared_ptr<Sprite> Load(const ItemInfo& item);
    // Draws `item` (null: an empty cell or slot) on the button: its "Icon" child image (the button's
    // own image when it has no such child) gets the sprite in `itemColor`, or no sprite in
    // `emptyColor`; its "Caption" label shows the title while there is an entry without a sprite.
    static void Draw(GameObject& button, const ItemInfo* item, const Color& emptyColor, const Color& itemColor);
    // The title as a caption of a small button: words too long for it (a mod block's "TurboWheelXL")
    // get break points after a dot and between a lower- and an upper-case letter, where the label
    // may wrap.
    static std::string CaptionText(std::string_view title);
};
