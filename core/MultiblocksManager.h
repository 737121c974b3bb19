#pragma once

#include <string_view>
#include <unordered_map>

#include "core/Subscription.h"
#include "core/util/Guid.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MultiBlock;

// The scene-wide index of placed items by GUID. Learns of items only through "RegisterMultiblock" and
// "UnregisterMultiblock"; never creates, moves or destroys one.
class MultiblocksManager final : public Behaviour {
public:
    static MultiblocksManager* Instance();

    // GUID text in any standard form and case. A text that is no GUID is a miss with a warning.
    MultiBlock* GetMultiBlock(std::string_view guidText) const;
    MultiBlock* GetMultiBlock(const Guid& guid) const;
    size_t Count() const { return items_.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    std::unordered_map<Guid, Ref<MultiBlock>> items_;
    Subscription registerSub_;
    Subscription unregisterSub_;
};
