#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Behaviour.h"

class DriverSeat;
class PassengerSeat;

// Exists exactly while online play is set up; its presence is how the model knows online rules apply.
// Offline (the default) there is no instance.
class OnlinePlayManager : public Behaviour {
public:
    static OnlinePlayManager* Instance();

    bool AllowMods = false;

    // The local player's actor number and master flag, from the session's client.
    virtual int32_t LocalActorNumber() const { return localActor_; }
    virtual bool IsMasterClient() const { return isMaster_; }
    void SetLocalActor(int32_t actor, bool master) {
        localActor_ = actor;
        isMaster_ = master;
    }

    // A remote player's seat is freed and that player's character model leaves the seat's item.
    // The character models come with the remote players; until then only the seat is freed.
    void DetachCharacterModelFromDriverSeat(DriverSeat& seat);
    void DetachCharacterModelFromPassengerSeat(PassengerSeat& seat);

    void Awake() override;
    void OnDestroy() override;

private:
    int32_t localActor_ = -1;
    bool isMaster_ = false;
};
