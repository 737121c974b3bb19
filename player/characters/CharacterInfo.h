#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

// On the root of a character template: what the character is called. Its id is the template
// object's name, which is also the id in the resource name "characters/" + id.
class CharacterInfo final : public Behaviour {
public:
    std::string Name;
    const std::string& Id() const;
};
