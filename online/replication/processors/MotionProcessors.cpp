/*
 * Turns incoming motion messages into local actions. State, buffer-clear and teleport messages are
 * only checked for shape here and passed on through EventBus, while a forced-send request acts
 * directly on the OnlinePlayMotionSync components it reaches through joints.
 * RegisterMotionProcessors ties the codes to factories and must run before they can be handled.
 * The processors keep no state between messages, apart from the event name a teleport processor is
 * built with.
 */
#include "online/replication/processors/MotionProcessors.h"

#include <string>

#include "core/ConnectedBodiesCollector.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "online/replication/MotionSyncEventArgs.h"
#include "online/replication/OnlinePlayMotionSync.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/detail/Content.h"

namespace {

using M = OnlinePlayManager;
using session_detail::Drop;

// One [state bytes, online id] entry; a malformed entry is skipped alone.
bool DispatchEntry(uint8_t code, const NetValue& entry) {
    // Each lookup runs only if the one before it succeeded, so the single test of id covers a
    // non-array, a list shorter than two and a wrong type in either place. Elements past the
    // second are ignored.
    const NetArray* pair = entry.Get<NetArray>();
    const NetBytes* bytes = pair && pair->size() >= 2 ? (*pair)[0].Get<NetBytes>() : nullptr;
    const int32_t* id = bytes ? (*pair)[1].Get<int32_t>() : nullptr;
    if (!id) {
        Drop(code, "bad motion entry");
        return false;
    }
    MotionSyncStateArgs args;
    // This points into the received content rather than copying it, so a listener that needs the
    // bytes after the dispatch must copy them.
    args.Bytes = bytes;
    args.RootId = *id;
    EventBus::DispatchEvent("MotionSyncStateReceived", args);
    return true;
}

// Code 3: every entry of one owner's group.
class MotionSyncStateProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int, const NetValue& content) override {
        const NetArray* entries = content.Get<NetArray>();
        if (!entries) return Drop(code, "not an array");
        for (const NetValue& entry : *entries) DispatchEntry(code, entry);
    }
};

// Code 7: a single entry.
class MotionSyncStateEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int, const NetValue& content) override { DispatchEntry(code, content); }
};

// Code 4.
class ClearBufferEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int, const NetValue& content) override {
        const int32_t* id = content.Get<int32_t>();
        if (!id) return Drop(code, "bad Root id");
        RpcRootIdArgs args;
        args.RootId = *id;
        EventBus::DispatchEvent("RpcClearBufferReceived", args);
    }
};

// Codes 5 and 6: the byte array goes to every motion component, which checks the id.
class TeleportProcessor final : public OnlineEventProcessor {
public:
    // The name is kept as a bare pointer and must outlive the processor; the string literals
    // passed at registration do.
    explicit TeleportProcessor(const char* event) : event_(event) {}
    void OnEvent(uint8_t code, int, const NetValue& content) override {
        const NetBytes* bytes = content.Get<NetBytes>();
        if (!bytes) return Drop(code, "not bytes");
        RpcBytesArgs args;
        args.Bytes = bytes;
        EventBus::DispatchEvent(event_, args);
    }

private:
    const char* event_;
};

// Every Root moving with this one through joints sends its full state next cycle.
void ForceConnected(OnlinePlayRoot& online) {
    // A missing link ends the work quietly: without a body nothing is collected, and a joined body
    // lacking a Root, its online part or a motion sync is passed over while the others still get
    // their request.
    const ::Root* root = online.Root.get();
    Rigidbody* body = root ? root->Rigidbody.get() : nullptr;
    if (!body) return;
    for (Rigidbody* joined : ConnectedBodiesCollector::CollectConnectedBodies(body).Bodies) {
        const ::Root* other = joined ? joined->GetComponent<::Root>() : nullptr;
        const OnlinePlayRoot* op = other ? other->OnlinePlayRoot.get() : nullptr;
        if (OnlinePlayMotionSync* sync = op ? op->GetComponent<OnlinePlayMotionSync>() : nullptr)
            sync->forceStateSendNext();
    }
}

// Code 58: full states now, after 2 s and after 4 s.
class ForceStateSendProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int, const NetValue& content) override {
        const int32_t* id = content.Get<int32_t>();
        if (!id) return Drop(code, "bad Root id");
        const OnlinePlayRootsManager* roots = OnlinePlayRootsManager::Instance();
        OnlinePlayRoot* online = roots ? roots->GetRoot(*id) : nullptr;
        if (!online) return;
        ForceConnected(*online);
        // The delayed calls hold a Ref and test it, since the object may be gone by the time they
        // run. Connected bodies are collected anew each time, so a Root joined after 1 s and still
        // attached is reached by the 2 s and 4 s runs.
        const Ref<OnlinePlayRoot> ref(online);
        for (float at : {2.0f, 4.0f})
            online->Invoke([ref] {
                if (ref) ForceConnected(*ref.get());
            }, at);
    }
};

}  // namespace

void RegisterMotionProcessors() {
    M::RegisterProcessor(M::MotionSyncBatchedStateEvent, [] { return std::make_unique<MotionSyncStateProcessor>(); });
    M::RegisterProcessor(M::RpcClearBufferEvent, [] { return std::make_unique<ClearBufferEventHandler>(); });
    // Both teleport codes share one class and differ just in the bus event they raise.
    M::RegisterProcessor(M::RpcTeleportEvent, [] { return std::make_unique<TeleportProcessor>("RpcTeleportReceived"); });
    M::RegisterProcessor(M::RpcNonServerOwnedTeleportFromServerEvent, [] {
        return std::make_unique<TeleportProcessor>("RpcNonServerOwnedTeleportFromServerReceived");
    });
    M::RegisterProcessor(M::MotionSyncStateEvent, [] { return std::make_unique<MotionSyncStateEventHandler>(); });
    M::RegisterProcessor(M::ForceStateSendEvent, [] { return std::make_unique<ForceStateSendProcessor>(); });
}
