/*
 * Packs the wanted state and an optional payload, passed by pointer, into one bus event.
 */
#include "online/session/states/ListeningState.h"

#include "online/session/OnlineSessionArgs.h"

void ListeningState::Switch(OnlinePlayState state, const EventArgs* inner) {
    OnlinePlayStateEventArgs args;
    args.State = state;
    args.Inner = inner;
    EventBus::DispatchEvent("OnlinePlayChangeState", args);
}
