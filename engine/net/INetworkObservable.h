#pragma once

class NetStream;

// A component a NetworkView observes: it writes its state on the owner and reads it elsewhere.
class INetworkObservable {
public:
    virtual ~INetworkObservable() = default;
    virtual void OnNetworkSerialize(NetStream& stream) = 0;
};
