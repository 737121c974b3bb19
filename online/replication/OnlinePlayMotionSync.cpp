#include "online/replication/OnlinePlayMotionSync.h"

#include <cstring>

#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "online/session/OnlinePlayManager.h"

namespace {
void Put(NetBytes& out, float v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}
}  // namespace

NetBytes OnlinePlayMotionSync::State() const {
    NetBytes out;
    const Transform* t = transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Put(out, v);
    const ::Root* model = Root ? Root->Root.get() : nullptr;
    const Rigidbody* body = model ? model->Rigidbody.get() : nullptr;
    const Vector3 vel = body ? body->velocity() : Vector3();
    const Vector3 ang = body ? body->angularVelocity() : Vector3();
    for (float v : {vel.x, vel.y, vel.z, ang.x, ang.y, ang.z}) Put(out, v);
    return out;
}

void OnlinePlayMotionSync::SendState(NetArray& list) const {
    if (!Root) return;
    list.push_back(NetValue(NetArray{NetValue(State()), NetValue(Root->Id)}));
}

void OnlinePlayMotionSync::ClearBuffer() const {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (manager && Root) manager->Raise(OnlinePlayManager::RpcClearBufferEvent, NetValue(Root->Id), ReceiverGroup::All);
}
