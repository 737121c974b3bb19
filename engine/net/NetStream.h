#pragma once
#include <cstddef>

#include "engine/net/NetValue.h"

// What an observed component writes on its owner and reads on every other copy, in one order.
class NetStream {
public:
    explicit NetStream(bool writing, NetArray values = {}) : writing_(writing), values_(std::move(values)) {}
    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }
    void SendNext(NetValue value) { values_.push_back(std::move(value)); }
    // Null once the values run out (a shorter stream from another build).
    const NetValue& ReceiveNext() {
        static const NetValue kNull;
        return next_ < values_.size() ? values_[next_++] : kNull;
    }
    const NetArray& values() const { return values_; }
    NetArray& values() { return values_; }

private:
    bool writing_;
    NetArray values_;
    std::size_t next_ = 0;
};
