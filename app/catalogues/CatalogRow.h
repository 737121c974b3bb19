#pragma once

#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Button;
class Image;
class Text;
class WebImage;

// One offered save of the saves catalogue: its texts, its icon and its download control.
class CatalogRow final : public Behaviour {
public:
    Ref<Text> NameText, DescriptionText, AuthorText, SizeText;
    Ref<::Image> Icon;
    Ref<::WebImage> IconLoader;
    Ref<Button> DownloadButton;
    std::string IconUrl, DownloadUrl;
    std::function<void(CatalogRow&)> OnClick;

    void Awake() override;
    // Hands IconUrl to the row's image downloader and enables it.
    void LoadIcon();
    void OnDownloadClick();
};
