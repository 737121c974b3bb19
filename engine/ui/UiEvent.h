#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/CallbackToken.h"
#include "engine/scene/Ref.h"

// A widget's event (Button::onClick, Slider::onValueChanged...). Listeners run in the order they
// were added. A listener added with an owner is skipped (and dropped) once the owner is destroyed;
// one added through Subscribe ends with its token; plain AddListener lives as long as the widget.
// Listeners may add or remove listeners while the event runs: changes apply from the next Invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    // A copied widget (Instantiate) starts with no listeners: those of the original were added by
    // code that knows only the original, and would act on it.
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent& other) {
        if (this != &other) state_ = std::make_shared<State>();
        return *this;
    }

    void AddListener(Listener fn) { Add(std::move(fn), nullptr); }
    /// Called only while `owner` lives (a weak check at call time).
    void AddListener(const Object* owner, Listener fn) { Add(std::move(fn), owner); }
    /// The listener ends when the returned token is destroyed or reset.
    [[nodiscard]] CallbackToken Subscribe(Listener fn) {
        const uint64_t id = Add(std::move(fn), nullptr);
        std::weak_ptr<State> weak = state_;
        return CallbackToken([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }
    void RemoveAllListeners() { state_->entries.clear(); }
    size_t listenerCount() const { return state_->entries.size(); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = state_->entries;
        bool sawDead = false;
        for (const Entry& e : snapshot) {
            if (e.hasOwner && !e.owner.get()) {
                sawDead = true;
                continue;
            }
            if (!state_->Contains(e.id)) continue;  // removed by an earlier listener of this call
            e.fn(args...);
        }
        if (sawDead) {
            std::erase_if(state_->entries, [](const Entry& e) { return e.hasOwner && !e.owner.get(); });
        }
    }

private:
    struct Entry {
        uint64_t id = 0;
        Listener fn;
        bool hasOwner = false;
        Ref<Object> owner;
    };
    struct State {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        void Remove(uint64_t id) {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
        bool Contains(uint64_t id) const {
            for (const Entry& e : entries)
                if (e.id == id) return true;
            return false;
        }
    };

    uint64_t Add(Listener fn, const Object* owner) {
        const uint64_t id = state_->nextId++;
        state_->entries.push_back(Entry{id, std::move(fn), owner != nullptr, Ref<Object>(const_cast<Object*>(owner))});
        return id;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};
