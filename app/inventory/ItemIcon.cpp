/*
 * Decides whether an inventory entry has a picture and paints a button to match. Draw asks Load
 * for the sprite once, and that one result drives the image, its colour and the caption, so
 * picture and title do not show together. CaptionText is used for an entry without a sprite and
 * adds the spaces at which its title may wrap.
 */
#include "app/inventory/ItemIcon.h"

#include <cctype>

#include "app/services/ItemInfo.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "mods/ModBlocksManager.h"

std::shared_ptr<Sprite> ItemIcon::Load(const ItemInfo& item) {
    const bool mod = item.IsMod || item.ItemType == ItemType::SimpleModBlock || item.ItemType == ItemType::WheelModBlock;
    if (!mod) return nullptr;
    ModBlocksManager* registry = ModBlocksManager::Instance();
    return registry ? registry->LoadSprite(item.Icon) : nullptr;
}

void ItemIcon::Draw(GameObject& button, const ItemInfo* item, const Color& emptyColor, const Color& itemColor) {
    const Transform* iconChild = button.transform()->Find("Icon");
    Image* image = iconChild ? iconChild->gameObject()->GetComponent<Image>() : button.GetComponent<Image>();
    std::shared_ptr<Sprite> sprite = item ? Load(*item) : nullptr;
    // Taken before the sprite is moved into the image: a moved-from pointer is null, and the title
    // would then appear beside the picture.
    const bool shown = sprite != nullptr;
    if (image) {
        image->SetSprite(std::move(sprite));
        image->SetColor(shown ? itemColor : emptyColor);
    }
    if (const Transform* captionChild = button.transform()->Find("Caption"))
        if (Text* caption = captionChild->gameObject()->GetComponent<Text>())
            caption->SetText(item && !shown ? CaptionText(item->Title) : std::string());
}

std::string ItemIcon::CaptionText(std::string_view title) {
    constexpr size_t kLongWord = 10;  // bytes a caption line holds at its font size
    std::string out;
    size_t wordStart = 0;
    // Runs one step past the end, so the last word is flushed like one followed by a space.
    for (size_t i = 0; i <= title.size(); ++i) {
        if (i < title.size() && title[i] != ' ') continue;
        const std::string_view word = title.substr(wordStart, i - wordStart);
        if (word.size() <= kLongWord) {
            out += word;
        } else {
            for (size_t k = 0; k < word.size(); ++k) {
                const char c = word[k];
                // "TurboWheelXL" has 12 bytes and becomes "Turbo Wheel XL": X follows a lower-case
                // l, while L follows an upper-case X and gets no break. The casts are needed
                // because a negative char, as in UTF-8 text, is undefined input for these
                // functions.
                const bool camel = k > 0 && std::islower(static_cast<unsigned char>(word[k - 1])) &&
                                   std::isupper(static_cast<unsigned char>(c));
                const bool afterDot = k > 0 && word[k - 1] == '.';
                if (camel || afterDot) out += ' ';
                out += c;
            }
        }
        if (i < title.size()) out += ' ';
        wordStart = i + 1;
    }
    return out;
}
