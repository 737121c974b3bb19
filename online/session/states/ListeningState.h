#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/EventBus.h"
#include "online/session/OnlinePlayBehaviour.h"
#include "online/session/OnlinePlayState.h"

// A state whose Exit removes exactly the listeners its Enter added.
class ListeningState : public OnlinePlayBehaviour {
public:
    void Exit() override { listening_.clear(); }

    // Asks the manager for the next state through the bus.
    static void Switch(OnlinePlayState state, const EventArgs* inner = nullptr);

protected:
    void Listen(std::string_view event, std::function<void(const EventArgs&)> handler) {
        listening_.push_back(EventBus::AddListener(event, std::move(handler)));
    }
    void SwitchOn(std::string_view event, OnlinePlayState state) {
        Listen(event, [state](const EventArgs&) { Switch(state); });
    }

private:
    std::vector<Subscription> listening_;
};
