/*
 * Ties the character registry, the name label and the preview model together behind two menus. The
 * buttons and menu changes work out an id and end in Show, which validates it, labels it, stores
 * it as the current character and has the model built. The preview records that id as LoadedId,
 * and the next click steps on from there.
 */
#include "player/characters/CharacterPreviewUI.h"

#include "app/services/AnalyticsService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "player/characters/CharacterInfo.h"
#include "player/characters/CharacterPreview.h"
#include "player/characters/CharactersManager.h"

void CharacterPreviewUI::Show(std::string_view requested) {
    CharactersManager& registry = CharactersManager::Get();
    const std::string id = CharactersManager::ValidId(requested);
    shown_ = id;
    // The label keeps its former text when the character's template gives no info.
    if (Text* label = Name.get())
        if (const CharacterInfo* info = registry.GetCharacterInfo(id)) label->SetText(info->Name);
    registry.SetCurrentCharacterId(id);
    // Without an enabled preview the choice is still stored and logged; just the model is left
    // out.
    if (CharacterPreview* preview = CharacterPreview::Instance.get()) preview->ShowCharacterModel(id);
    AnalyticsService::LogEventWithParams("character show", {{"id", id}});
}

void CharacterPreviewUI::OnEditClicked() {
    if (GameObject* m = DefaultMenu.get()) m->SetActive(false);
    if (GameObject* m = SelectMenu.get()) m->SetActive(true);
    Show(CharactersManager::Get().GetCurrentCharacterId());
}

void CharacterPreviewUI::OnExitEdit() {
    if (GameObject* m = DefaultMenu.get()) m->SetActive(true);
    if (GameObject* m = SelectMenu.get()) m->SetActive(false);
    // Leaving undoes no choice: Show has already stored it, so this shows the last one again and
    // logs another event.
    Show(CharactersManager::Get().GetCurrentCharacterId());
}

std::string CharacterPreviewUI::LoadedOrCurrent() const {
    // The character on display comes before the stored one as the point to step from.
    if (const CharacterPreview* preview = CharacterPreview::Instance.get()) return preview->LoadedId;
    return CharactersManager::Get().GetCurrentCharacterId();
}

void CharacterPreviewUI::OnPrevClick() { Show(CharactersManager::Get().GetPreviousCharacterId(LoadedOrCurrent())); }
void CharacterPreviewUI::OnNextClick() { Show(CharactersManager::Get().GetNextCharacterId(LoadedOrCurrent())); }
