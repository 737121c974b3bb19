/*
 * Keeps one hub that survives scene loads, maps event names to listener chains, and adds up play
 * time each frame. A chain is never changed in place: adding or removing builds a copy and swaps
 * the pointer, so a Dispatch in progress keeps walking the vector it started with. Adding a
 * listener or scheduling a delayed event creates the bus when none lives, while plain dispatching,
 * removing and counting make do with an existing one. Entries end by token, by key or with their
 * owner.
 */
#include "core/EventBus.h"

#include <algorithm>

#include "app/services/AnalyticsService.h"
#include "app/services/RatePromptPrefs.h"
#include "engine/input/Input.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace {

Ref<EventBus>& InstanceRef() {
    static Ref<EventBus> instance;
    return instance;
}

}  // namespace

EventBus* EventBus::Existing() { return InstanceRef().get(); }

EventBus* EventBus::Instance() {
    if (EventBus* bus = InstanceRef().get()) return bus;
    GameObject* go = GameObject::Create("EventBus");
    auto* bus = go->AddComponent<EventBus>();
    InstanceRef() = bus;  // Awake has run by now when the object is active; set it anyway
    return bus;
}

void EventBus::Awake() {
    EventBus* existing = InstanceRef().get();
    if (existing && existing != this) {
        // A bus survived from an earlier scene: this one's whole object goes, the old one stays.
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    DontDestroyOnLoad(gameObject());
}

void EventBus::OnDestroy() {
    // A duplicate must not clear the reference to the bus that is in use.
    if (!duplicate_ && InstanceRef().get() == this) InstanceRef() = nullptr;
}

void EventBus::Update() {
    // Should a duplicate get an update before it goes, the same frame time would be counted twice.
    if (duplicate_) return;
    if (Input::GetKeyDown(KeyCode::K)) Debug::Log("unloaded");
    TrackPlayTime(Time::deltaTime());
}

void EventBus::TrackPlayTime(float deltaSeconds) {
    RatePromptPrefs::PendingSeconds += deltaSeconds;
    // Nothing is stored until more than 60 seconds are pending; then the full amount moves over,
    // so 60.5 pending seconds add 60.5 to the total. The event reports whole minutes: a total of
    // 150 seconds gives 2.
    if (RatePromptPrefs::PendingSeconds <= 60.0f) return;
    const float total = RatePromptPrefs::GetTimeSpent() + RatePromptPrefs::PendingSeconds;
    RatePromptPrefs::SetTimeSpent(total);
    RatePromptPrefs::PendingSeconds = 0.0f;
    AnalyticsService::LogEventWithParams("spent in game", {{"time", static_cast<int>(total / 60.0f)}});
    // With SaveEveryMinutes at 5 the counter runs 1, 2, 3, 4, 0, so every fifth batch saves.
    // SaveEveryMinutes must not be 0, as the remainder would be undefined.
    MinutesSinceSave = (MinutesSinceSave + 1) % SaveEveryMinutes;
    if (MinutesSinceSave == 0) (void)PlayerPrefs::Save();
}

void EventBus::Add(std::string_view name, Entry entry) {
    entry.id = nextId_++;
    auto& chain = listeners_[std::string(name)];
    auto next = chain ? std::make_shared<std::vector<Entry>>(*chain) : std::make_shared<std::vector<Entry>>();
    // Drop entries that can never be called again while we copy anyway.
    std::erase_if(*next, [](const Entry& e) { return (e.alive && !*e.alive) || (e.hasOwner && !e.owner); });
    next->push_back(std::move(entry));
    chain = std::move(next);
}

Subscription EventBus::AddListener(std::string_view name, Listener listener, const Object* owner) {
    EventBus* bus = Instance();
    Entry e;
    e.alive = std::make_shared<bool>(true);
    e.fn = std::make_shared<const Listener>(std::move(listener));
    if (owner) {
        e.owner = Ref<Object>(const_cast<Object*>(owner));
        e.hasOwner = true;
    }
    // Add gives the entry this same id, so it has to be read before Add increments the counter.
    const uint64_t id = bus->nextId_;
    std::weak_ptr<bool> alive = e.alive;
    bus->Add(name, std::move(e));
    Ref<EventBus> busRef(bus);
    // The token holds only weak links, so it may outlive the bus. The flag is needed besides
    // RemoveById: a Dispatch walking an older chain shares it and skips the listener, whereas the
    // removal only changes the chain that later dispatches see.
    return Subscription([busRef, alive, key = std::string(name), id] {
        if (auto flag = alive.lock()) *flag = false;
        if (EventBus* b = busRef.get()) b->RemoveById(key, id);
    });
}

void EventBus::AddListener(std::string_view name, ListenerKey key, Listener listener, const Object* owner) {
    Entry e;
    e.key = key;
    e.keyed = true;
    e.fn = std::make_shared<const Listener>(std::move(listener));
    if (owner) {
        e.owner = Ref<Object>(const_cast<Object*>(owner));
        e.hasOwner = true;
    }
    Instance()->Add(name, std::move(e));
}

void EventBus::RemoveById(const std::string& name, uint64_t id) {
    const auto it = listeners_.find(name);
    if (it == listeners_.end() || !it->second) return;
    const auto& chain = *it->second;
    const auto pos = std::find_if(chain.begin(), chain.end(), [id](const Entry& e) { return e.id == id; });
    if (pos == chain.end()) return;
    auto next = std::make_shared<std::vector<Entry>>(chain);
    next->erase(next->begin() + (pos - chain.begin()));
    it->second = std::move(next);
}

void EventBus::RemoveListener(std::string_view name, ListenerKey key) {
    EventBus* bus = Existing();
    const std::string k(name);
    auto it = bus ? bus->listeners_.find(k) : decltype(bus->listeners_)::iterator{};
    if (!bus || it == bus->listeners_.end()) {
        Debug::LogWarning("no key " + k + " registered in eventbus");
        return;
    }
    if (!it->second) return;
    // This refers to the vector that it->second owns, so the copy is made before the swap and the
    // reference is not used after it. A keyed entry has no alive flag, so a walk already under way
    // can still call it after removal.
    const auto& chain = *it->second;
    for (size_t i = chain.size(); i-- > 0;) {
        if (chain[i].keyed && chain[i].key == key) {
            auto next = std::make_shared<std::vector<Entry>>(chain);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            it->second = std::move(next);  // the entry stays in the map even when empty
            return;
        }
    }
}

void EventBus::Dispatch(std::string_view name, const EventArgs& args) {
    const auto it = listeners_.find(std::string(name));
    if (it == listeners_.end() || !it->second || it->second->empty()) return;
    const Chain snapshot = it->second;  // listeners added or removed meanwhile do not change this walk
    for (const Entry& e : *snapshot) {
        if (e.alive && !*e.alive) continue;
        if (e.hasOwner && !e.owner) continue;
        (*e.fn)(args);
    }
}

void EventBus::DispatchEvent(std::string_view name, const EventArgs& args) {
    if (EventBus* bus = Existing()) bus->Dispatch(name, args);
}

void EventBus::DispatchDelayedShared(std::string_view name, float delaySeconds,
                                     std::shared_ptr<const EventArgs> args) {
    EventBus* bus = Instance();
    // The timer owns a copy of the name, since the view may be gone by then. Listeners are looked
    // up when the delay ends, not when it starts.
    bus->Invoke(
        [key = std::string(name), args = std::move(args)] {
            DispatchEvent(key, args ? *args : EventArgs::None());
        },
        delaySeconds);
}

size_t EventBus::ListenerCount(std::string_view name) {
    EventBus* bus = Existing();
    if (!bus) return 0;
    const auto it = bus->listeners_.find(std::string(name));
    if (it == bus->listeners_.end() || !it->second) return 0;
    // Dead entries stay in a chain until the next Add on that name, hence the same two tests as in
    // Dispatch.
    return static_cast<size_t>(std::count_if(it->second->begin(), it->second->end(), [](const Entry& e) {
        return !(e.alive && !*e.alive) && !(e.hasOwner && !e.owner);
    }));
}
