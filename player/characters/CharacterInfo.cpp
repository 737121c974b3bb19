/*
 * Takes a character's id from the name of its game object, so renaming the object changes the id.
 */
#include "player/characters/CharacterInfo.h"

#include "engine/scene/GameObject.h"

const std::string& CharacterInfo::Id() const { return gameObject()->name(); }
