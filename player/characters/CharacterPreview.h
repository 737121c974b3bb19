#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The turning model of the character selection screen.
class CharacterPreview final : public Behaviour {
public:
    static Ref<CharacterPreview> Instance;  // the enabled preview; none while disabled

    Ref<Transform> CharacterParent;
    std::string LoadedId;

    // Replaces the shown model by the character's (the default one for an unlisted id).
    void ShowCharacterModel(std::string_view id);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ClearModels();
};
