#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Button;
class Image;
class Text;
class WebImage;

// One mod in the mods browser: a catalogue card (ImageUrl set) or an installed one (ImagePath set).
// Its controls send "DownloadMod", "LikeMod", "DislikeMod" and, for installed cards, "ReloadModBrowser".
class ModCard final : public Behaviour {
public:
    Ref<Text> Title, Description, Author, Version, Downloads, ReleaseDate, Likes, Dislikes;
    Ref<Button> LikeButton, DislikeButton, InstallButton, UninstallButton, UpdateButton;
    Ref<::Image> LikeIcon, DislikeIcon, Image;
    Ref<::WebImage> WebImage;
    std::string ImagePath, ImageUrl, ID;

    void Awake() override;
    // Loads the picture and tints the vote icons.
    void Init();
    void UpdateLikeIcons();
    // The stored vote: 1 liked, -1 disliked, 0 none.
    static int StoredVote(const std::string& id);

    void OnInstallClicked();
    void OnUninstallClicked();
    void OnLikeClicked();
    void OnDislikeClicked();
    void OnUpdateClicked() {}
    // Which of install and uninstall shows; neither for an id that is no plain folder name.
    void ShowInstalled(bool installed);
};
