#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class Sprite;
class Text;

// A picture book: shows slide `CurrentSlide` in `Slide` and "n/count" in `Page`; next and back
// stop at the ends instead of wrapping.
class Slideshow final : public Behaviour {
public:
    std::vector<std::shared_ptr<Sprite>> Slides;
    int CurrentSlide = 0;
    Ref<Image> Slide;
    Ref<Text> Page;

    void OnEnable() override;
    void OnNextClicked();
    void OnBackClicked();

private:
    void Show();
};
