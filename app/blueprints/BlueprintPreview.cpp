/*
 * Fills the preview from a picture file that carries its blueprint inside it. The blueprint
 * decides whether anything is shown; the picture itself may be missing, and the text then appears
 * alone.
 */
#include "app/blueprints/BlueprintPreview.h"

#include "app/services/Localization.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "saves/SaveManager.h"

void BlueprintPreview::Clear() {
    if (Image* image = PreviewImage.get()) {
        image->SetSprite(nullptr);
        image->gameObject()->SetActive(false);
    }
    if (Text* text = DescriptionText.get()) text->SetText("");
}

bool BlueprintPreview::Show(const std::string& path) {
    // Read first: a picture that holds no blueprint shows nothing of itself.
    const auto blueprint = SaveManager::ReadBlueprintFromImage(path);
    if (!blueprint) {
        Clear();
        return false;
    }
    if (Image* image = PreviewImage.get()) {
        std::shared_ptr<Sprite> sprite;
        if (!Files::IsFile(path)) {
            Debug::Log("filepath not exist");
        } else if (auto texture = SaveManager::LoadPicture(path); texture && texture->width() > 0) {
            const Rect whole(0, 0, float(texture->width()), float(texture->height()));
            // Fixes the width and keeps the proportions: an 800 by 600 picture gets 300 * 600 /
            // 800 = 225. The check for a width above zero guards this division.
            const float height = kWidth * float(texture->height()) / float(texture->width());
            // The texture is moved away here, so its sizes have to be read before this line.
            sprite = Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, 100.0f);
            if (RectTransform* rect = image->GetComponent<RectTransform>()) rect->sizeDelta = {kWidth, height};
        }
        image->SetSprite(sprite);
        // Hidden without a sprite, so no blank box is left in its place.
        image->gameObject()->SetActive(sprite != nullptr);
    }
    if (Text* text = DescriptionText.get()) {
        const std::string author = Localization::Translate("Blueprint.Author").value_or("Author");
        text->SetText(blueprint->Description + "\n\n" + author + ": " + blueprint->Author);
    }
    return true;
}
