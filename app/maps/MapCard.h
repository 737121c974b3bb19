#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class Button;
class Image;
class Text;
class Texture2D;

// One map in the maps browser: its texts, picture and the install, uninstall and open controls.
// A catalogue card has ImageUrl set, an installed-tab card ImagePath.
class MapCard final : public Behaviour {
public:
    Ref<Text> Title, Description, Author, Version, Downloads, ReleaseDate;
    Ref<::Image> Image;
    std::string ImagePath, ImageUrl, ID;
    Ref<Button> InstallButton, UninstallButton, UpdateButton, OpenButton;

    // A downloaded picture larger than this is not decoded.
    static constexpr std::size_t kMaxPictureBytes = 4u << 20;

    void Awake() override;
    // Shows the picture: the local file at ImagePath, else the one at ImageUrl once it arrives.
    void Init();
    // Install offered (false) or uninstall and open (true). An id that is no plain folder name
    // gets none of the three: it could not name a folder under "maps".
    void ShowInstalled(bool installed);

    void OnInstallClicked();
    void OnUpdateClicked() {}
    void OnOpenClicked();
    void OnUninstallClicked();

    // The picture file decoded (PNG or JPEG), or none when it is missing or unreadable.
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
    static std::shared_ptr<Texture2D> LoadSprite(const std::string& path);
    // Decodes downloaded picture bytes after checking their size; none (logged) when refused.
    static std::shared_ptr<Texture2D> DecodePicture(const std::string& bytes, const std::string& from);
    static void ClearPictureCache();

private:
    Routine LoadWebPicture(std::string url);
};
