#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Root;

// The registry of Roots by GUID text; files a Root when it hears "RegisterRoot".
class RootsManager final : public Behaviour {
public:
    static RootsManager* Instance();

    Root* GetRoot(std::string_view guidText) const;
    void RemoveRoot(std::string_view guidText);  // a missing entry is ignored
    size_t Count() const { return roots_.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    std::unordered_map<std::string, Ref<Root>> roots_;
    Subscription registerSub_;
};
