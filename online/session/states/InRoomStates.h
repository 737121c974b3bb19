#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/net/NetValue.h"
#include "engine/scene/Coroutine.h"
#include "online/session/states/ListeningState.h"

struct NewRootCreatedEventArgs;

// DownloadingMap: every player fetches the room's save and loads it with delivery paused; the
// Roots made meanwhile are numbered 1, 2, 3 ... in load order.
class OnlinePlayDownloadSaveState final : public ListeningState {
public:
    int32_t NextRootId = 1;
    void Enter(const EventArgs&) override;
    // The room's save address is fetched only over http(s) from the upload host.
    static bool AllowedSaveUrl(const std::string& url);

private:
    void OnNewRoot(const NewRootCreatedEventArgs& args);
};

// SaveLoaded: every player reports its save loaded; the master starts the game when all have, or
// at the timeout, closing the connections of those who have not.
class OnlinePlaySaveLoadingState final : public ListeningState {
public:
    static constexpr float kLoadingTimeout = 30;
    std::map<int32_t, bool> LoadedByActor;
    void Enter(const EventArgs&) override;

private:
    int visit_ = 0;  // a timeout belongs to the visit that scheduled it
};

struct CheckSyncArgs : EventArgs {
    NetArray Summaries;
    int32_t ConnectionsHash = 0;
    int32_t PlayersHash = 0;
    int32_t GroupsHash = 0;
};

// GameStarted: ids from the actor's range, the ground Root in group 0, the master's check every
// 20 s and the physics settings.
class OnlinePlayInGameState final : public ListeningState {
public:
    static constexpr float kCheckInterval = 20;
    static constexpr float kRecentChange = 5;  // a difference this recent is still travelling
    void Enter(const EventArgs&) override;
    void Exit() override;
    // The client's side of the check (public for tests).
    static void Compare(const CheckSyncArgs& check);
    // What the master's check sends: [summaries, connections hash, players hash, groups hash].
    static NetValue CheckContent();

private:
    Coroutine check_;
};
