#pragma once

// Base of every event payload. Senders make a fresh record per dispatch; listeners only read it, never
// keep it, and check its type with As<T>() (nullptr for another type or for no payload).
struct EventArgs {
    virtual ~EventArgs() = default;

    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(this);
    }

    // The payload of a dispatch without a record.
    static const EventArgs& None() {
        static const EventArgs none;
        return none;
    }
};
