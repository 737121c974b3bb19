#include "mods/RootsManager.h"

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/events/RootEventArgs.h"
#include "core/util/Guid.h"

namespace {
Ref<RootsManager>& InstanceRef() {
    static Ref<RootsManager> instance;
    return instance;
}

// GUID texts from outside may come in any case or form; the key is the canonical text.
std::string Key(std::string_view text) {
    const auto g = Guid::Parse(text);
    return g ? g->ToString() : std::string(text);
}
}  // namespace

RootsManager* RootsManager::Instance() { return InstanceRef().get(); }

void RootsManager::Awake() {
    InstanceRef() = this;
    registerSub_ = EventBus::AddListener(
        "RegisterRoot",
        [this](const EventArgs& e) {
            const auto* args = e.As<RootEventArgs>();
            if (!args || !args->Root) return;
            roots_[args->Root->GUID.ToString()] = args->Root;
        },
        this);
}

void RootsManager::OnDestroy() {
    registerSub_.Reset();
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

Root* RootsManager::GetRoot(std::string_view guidText) const {
    const auto it = roots_.find(Key(guidText));
    return it == roots_.end() ? nullptr : it->second.get();
}

void RootsManager::RemoveRoot(std::string_view guidText) { roots_.erase(Key(guidText)); }
