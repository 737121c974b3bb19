#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "online/session/OnlinePlayManager.h"

class AnimatorView;
class Component;
struct LocalPlayerCreatedEventArgs;

namespace session_detail {

// The state objects and processors this layer builds itself (none for the others).
std::unique_ptr<OnlinePlayBehaviour> MakeState(OnlinePlayState state);
std::unique_ptr<OnlineEventProcessor> MakeProcessor(uint8_t code);
// The local step some rows take after sending (35 and 36 also apply here at once).
void AfterSend(OnlinePlayManager& manager, const OnlinePlayManager::BusRow& row, const EventArgs& args);
// Announces that the actor left the seat and lets the character go.
void ReleaseRemotePlayer(int32_t actor, Component& seat);
// The animator parameters every character streams.
void SyncCharacterAnimator(AnimatorView& view);
// Gives the local player its network views and returns the content of code 8 about it.
std::optional<NetValue> SetUpLocalPlayer(const LocalPlayerCreatedEventArgs& args);

}  // namespace session_detail
