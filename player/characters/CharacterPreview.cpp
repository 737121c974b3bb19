/*
 * Swaps the model under CharacterParent for one instantiated from the requested character's
 * resource, and publishes the enabled preview through Instance. A show clears the old children
 * first, then validates the id, then builds, names and layers the new model. Disabling withdraws
 * Instance and clears the models.
 */
#include "player/characters/CharacterPreview.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "player/PlayerLayers.h"
#include "player/characters/CharacterCatalogue.h"
#include "player/characters/CharactersManager.h"

Ref<CharacterPreview> CharacterPreview::Instance;

namespace {

void SetLayerRecursively(GameObject* obj, int layer) {
    obj->SetLayer(layer);
    for (int i = 0; i < obj->transform()->childCount(); ++i)
        SetLayerRecursively(obj->transform()->GetChild(i)->gameObject(), layer);
}

}  // namespace

void CharacterPreview::OnEnable() { Instance = this; }

void CharacterPreview::OnDisable() {
    // A preview that is disabled after another has taken over Instance must leave the newer one in
    // place.
    if (Instance.get() == this) Instance = nullptr;
    ClearModels();
}

void CharacterPreview::ClearModels() {
    Transform* parent = CharacterParent.get();
    if (!parent) return;
    // Runs backwards so that the indices still to come stay right even if a child leaves the list
    // at once.
    for (int i = parent->childCount() - 1; i >= 0; --i) Destroy(parent->GetChild(i)->gameObject());
}

void CharacterPreview::ShowCharacterModel(std::string_view requested) {
    ClearModels();
    const std::string id = CharactersManager::ValidId(requested);
    // Set ahead of the early returns, so the previous and next buttons step on from this id even
    // when no model could be made.
    LoadedId = id;
    Transform* parent = CharacterParent.get();
    if (!parent) return;
    GameObject* model =
        Instantiate(std::string(CharacterCatalogue::kResourcePrefix) + id, parent, parent->position(), parent->rotation());
    if (!model) return;
    model->SetName(id);
    model->SetActive(true);
    // The layer is set on the whole tree because the visible meshes sit on child objects, not on
    // the root.
    SetLayerRecursively(model, PlayerLayers::Of(PlayerLayers::CharacterPreview));
}
