#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CharacterInfo;

// The character registry: the ordered ids of the catalogue, the player's choice in the stored
// preference "character", stepping through the list with wrap-around, and each character's info
// from its template. A stored or received id is used only when the catalogue lists it; anything
// else reads as the default character.
class CharactersManager final : public Behaviour {
public:
    static constexpr std::string_view kPreference = "character";

    static Ref<CharactersManager> Instance;
    std::vector<std::string> CharactersDB;  // the ordered ids

    // The live manager, made (surviving scene loads) when there is none.
    static CharactersManager& Get();

    // `id` when the catalogue lists it, else the default id.
    static std::string ValidId(std::string_view id);

    std::string GetCurrentCharacterId() const;
    void SetCurrentCharacterId(std::string_view id);
    // The template's info; nullptr for an id the catalogue does not list.
    CharacterInfo* GetCharacterInfo(std::string_view id) const;
    std::string GetNextCharacterId(std::string_view id) const;
    std::string GetPreviousCharacterId(std::string_view id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    std::string IdAt(int index) const;
    int IndexOf(std::string_view id) const;  // -1 when absent
};
