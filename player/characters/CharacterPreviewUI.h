#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

// The character selection screen: the browser's buttons step through the registry, and every
// character shown becomes the current one at once.
class CharacterPreviewUI final : public Behaviour {
public:
    Ref<GameObject> DefaultMenu, SelectMenu;
    Ref<Text> Name;

    void OnEditClicked();
    void OnExitEdit();
    void OnPrevClick();
    void OnNextClick();

    // Shows `id`: its name on the label, the stored current character, the preview model, and the
    // analytics event "character show".
    void Show(std::string_view id);
    const std::string& shownId() const { return shown_; }

private:
    std::string LoadedOrCurrent() const;
    std::string shown_;
};
