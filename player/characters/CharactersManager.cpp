/*
 * Keeps the ordered list of character ids and the player's stored choice, and makes itself on
 * first use. Get returns the live manager or creates one, and Awake publishes it in Instance and
 * fills the list from the catalogue. Stepping finds an id's index, moves it by one with
 * wrap-around and turns it back into an id.
 */
#include "player/characters/CharactersManager.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "player/characters/CharacterCatalogue.h"
#include "player/characters/CharacterInfo.h"

Ref<CharactersManager> CharactersManager::Instance;

CharactersManager& CharactersManager::Get() {
    if (CharactersManager* live = Instance.get()) return *live;
    GameObject* obj = GameObject::Create("CharactersManager");
    return *obj->AddComponent<CharactersManager>();
}

void CharactersManager::Awake() {
    // A second manager removes its whole game object and returns before it can replace Instance.
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    // A list that already holds ids is kept, along with its order.
    if (CharactersDB.empty())
        for (const CharacterEntry& e : CharacterCatalogue::Entries()) CharactersDB.push_back(e.Id);
}

void CharactersManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the live manager.
    if (Instance.get() == this) Instance = nullptr;
}

std::string CharactersManager::ValidId(std::string_view id) {
    return std::string(CharacterCatalogue::IsListed(id) ? id : CharacterCatalogue::kDefaultId);
}

std::string CharactersManager::GetCurrentCharacterId() const {
    // Checked on reading as well as on writing, because the stored text may name a character that
    // the catalogue does not list.
    return ValidId(PlayerPrefs::GetString(kPreference, CharacterCatalogue::kDefaultId));
}

void CharactersManager::SetCurrentCharacterId(std::string_view id) { PlayerPrefs::SetString(kPreference, ValidId(id)); }

CharacterInfo* CharactersManager::GetCharacterInfo(std::string_view id) const {
    if (!CharacterCatalogue::IsListed(id)) return nullptr;
    GameObject* prototype = Resources::Load(std::string(CharacterCatalogue::kResourcePrefix) + std::string(id));
    // The info is read off the loaded prototype, so asking for a name puts no figure into the
    // scene.
    return prototype ? prototype->GetComponent<CharacterInfo>() : nullptr;
}

int CharactersManager::IndexOf(std::string_view id) const {
    for (size_t k = 0; k < CharactersDB.size(); ++k)
        if (CharactersDB[k] == id) return static_cast<int>(k);
    return -1;
}

std::string CharactersManager::IdAt(int index) const {
    // The index is not checked here; both callers first rule out an empty list and reduce the
    // index by its size.
    const std::string& id = CharactersDB[static_cast<size_t>(index)];
    const CharacterInfo* info = GetCharacterInfo(id);
    // If the template cannot be loaded, the list's own id stands in.
    return info ? info->Id() : id;
}

std::string CharactersManager::GetNextCharacterId(std::string_view id) const {
    const int count = static_cast<int>(CharactersDB.size());
    if (count == 0) return ValidId("");
    const int i = IndexOf(id);
    // With three characters the last one, index 2, gives (2 + 1) % 3 = 0. An id that is not in the
    // list has index -1 and so leads to the first character.
    return IdAt((i + 1) % count);
}

std::string CharactersManager::GetPreviousCharacterId(std::string_view id) const {
    const int count = static_cast<int>(CharactersDB.size());
    if (count == 0) return ValidId("");
    const int i = IndexOf(id);
    // Adding count first keeps the sum from going negative at the front of the list, since % keeps
    // a negative sign: of three, index 0 gives (0 + 3 - 1) % 3 = 2.
    return IdAt((i + count - 1) % count);
}
