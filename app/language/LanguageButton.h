#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class Sprite;
class Text;

// Shows the flag of the current language, refreshed on "OnLanguageChanged". No flag pictures ship:
// without the sprite "Flags/" + code the button's label shows the code.
class LanguageButton final : public Behaviour {
public:
    Ref<Image> FlagImage;
    Ref<Text> CodeLabel;
    // Finds a sprite by resource path; none installed: no pictures.
    static inline std::function<std::shared_ptr<Sprite>(std::string_view path)> FindSprite;

    void Start() override;
    void OnDestroy() override { languageSub_.Reset(); }
    void RefreshFlag();

private:
    Subscription languageSub_;
};
