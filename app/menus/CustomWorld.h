#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Button;
class Image;
class Text;

// The world menu's card of one installed custom map; its open button asks for that map
// ("OpenCustomMap").
class CustomWorld final : public Behaviour {
public:
    Ref<Text> Title;
    std::string ID;
    Ref<::Image> Image;
    std::string ImagePath;
    Ref<Button> OpenButton;

    void Awake() override;
    // Shows the picture at ImagePath, when there is one that decodes.
    void Init();
    void OnOpenClicked();
};
