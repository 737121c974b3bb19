#include "app/ui/Slideshow.h"

#include <algorithm>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void Slideshow::OnEnable() { Show(); }

void Slideshow::OnNextClicked() {
    ++CurrentSlide;
    Show();
}

void Slideshow::OnBackClicked() {
    --CurrentSlide;
    Show();
}

void Slideshow::Show() {
    const int count = static_cast<int>(Slides.size());
    // Kept inside the list: a click past either end, or a slide number set too far, would read
    // outside it.
    CurrentSlide = std::clamp(CurrentSlide, 0, std::max(count - 1, 0));
    if (count == 0) return;
    if (Image* image = Slide.get()) image->SetSprite(Slides[static_cast<size_t>(CurrentSlide)]);
    if (Text* page = Page.get()) page->SetText(std::to_string(CurrentSlide + 1) + "/" + std::to_string(count));
}
