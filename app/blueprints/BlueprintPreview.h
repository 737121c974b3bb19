#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class Text;

// The browser's preview of the chosen blueprint: its picture, 300 wide, and its description and
// author. Empty each time it is shown until the next choice.
class BlueprintPreview final : public Behaviour {
public:
    static constexpr float kWidth = 300.0f;

    Ref<Image> PreviewImage;
    Ref<Text> PreviewText;
    Ref<Text> DescriptionText;

    void OnEnable() override { Clear(); }
    void Clear();
    // Shows the picture and the text of the blueprint at `path`; false, with the preview left
    // empty, when the picture holds no readable blueprint.
    bool Show(const std::string& path);
};
