#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/EventArgs.h"
#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The process-wide publish/subscribe hub. Listeners register on an event name; senders dispatch the
// name with one payload record (or none). A chain keeps listeners in the order they were added; the
// same listener added twice is called twice. A dispatch calls the chain as it stood when the dispatch
// began (listeners added meanwhile wait for the next one), except that a listener whose owner is gone
// or whose token was reset is never called.
class EventBus final : public Behaviour {
public:
    using Listener = std::function<void(const EventArgs&)>;

    // Identity of a listener for RemoveListener: who added it and which of its handlers.
    struct ListenerKey {
        const void* target = nullptr;
        int handler = 0;
        bool operator==(const ListenerKey&) const = default;
    };

    // The live bus; made on first use (on its own object that survives scene loads).
    static EventBus* Instance();
    // The bus only if one lives (never creates one).
    static EventBus* Existing();

    // Token form: the listener lives as long as the token. With an owner, it is also skipped once the
    // owner is destroyed, even if the token outlives it.
    [[nodiscard]] static Subscription AddListener(std::string_view name, Listener listener,
                                                  const Object* owner = nullptr);
    // Keyed form: lives until RemoveListener with the same key (and never outlives `owner`).
    static void AddListener(std::string_view name, ListenerKey key, Listener listener,
                            const Object* owner = nullptr);
    // Removes the last occurrence of `key`. A name never registered logs
    // "no key <name> registered in eventbus"; a key not in an existing chain changes nothing.
    static void RemoveListener(std::string_view name, ListenerKey key);

    static void DispatchEvent(std::string_view name, const EventArgs& args = EventArgs::None());
    // Dispatches after `delaySeconds` of scaled time; the bus keeps the record until then.
    template <class T>
    static void DispatchDelayedEvent(std::string_view name, float delaySeconds, T args) {
        DispatchDelayedShared(name, delaySeconds, std::make_shared<T>(std::move(args)));
    }
    static void DispatchDelayedEvent(std::string_view name, float delaySeconds) {
        DispatchDelayedShared(name, delaySeconds, nullptr);
    }

    // Number of live listeners of a name (tests, diagnostics).
    static size_t ListenerCount(std::string_view name);

    int MinutesSinceSave = 0;
    int SaveEveryMinutes = 5;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        uint64_t id = 0;
        ListenerKey key;
        bool keyed = false;
        Ref<Object> owner;
        bool hasOwner = false;
        std::shared_ptr<bool> alive;  // cleared when the token ends
        std::shared_ptr<const Listener> fn;
    };
    using Chain = std::shared_ptr<const std::vector<Entry>>;

    static void DispatchDelayedShared(std::string_view name, float delaySeconds,
                                      std::shared_ptr<const EventArgs> args);
    void Add(std::string_view name, Entry entry);
    void RemoveById(const std::string& name, uint64_t id);
    void Dispatch(std::string_view name, const EventArgs& args);
    void TrackPlayTime(float deltaSeconds);

    std::unordered_map<std::string, Chain> listeners_;
    uint64_t nextId_ = 1;
    bool duplicate_ = false;  // a second bus that is about to go away

    friend class EventBusTestAccess;
};
