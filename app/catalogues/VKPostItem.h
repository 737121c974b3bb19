#pragma once

#include <string>
#include <vector>

#include "app/catalogues/VKPostModel.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Button;
class Text;
class WebImage;

// The pictures and the open control of one shown post. A post without pictures pages nothing; one
// without a usable attachment (no http(s) address, or an id that can't name a slot) has no open control.
class VKPostItem final : public Behaviour {
public:
    Ref<Text> PageText;
    Ref<::WebImage> ImageView;
    Ref<Button> NextButton, PrevButton, OpenButton;
    std::vector<std::string> Images;
    std::string DocUrl, SaveName;
    int Index = 0;

    void Awake() override;
    void Show(const VKPostModel& post);
    void OnNextButton();
    void OnPrevButton();
    // Dispatches "DownloadVkPostDoc" with the attachment's address and the slot name.
    void OnOpenButton();
    bool CanOpen() const;

private:
    void ShowPicture();
};
