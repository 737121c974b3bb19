#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/detail/ObjectRegistry.h"

namespace detail {
class RefBase;
// Set while Instantiate copies components: every Ref copied then is noted, so the copy's
// Refs into the copied tree can be pointed at the copy afterwards.
struct CloneRefLog;
inline CloneRefLog* gCloneRefLog = nullptr;
void NoteRefCopy(RefBase* ref);
void ForgetRef(RefBase* ref);

// Untyped part of Ref<T>: slot and generation, 8 bytes.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* obj)
        : slot_(obj ? obj->refSlot() : 0), generation_(obj ? obj->refGeneration() : 0) {}
    RefBase(const RefBase& o) : slot_(o.slot_), generation_(o.generation_) {
        if (gCloneRefLog) [[unlikely]] NoteRefCopy(this);
    }
    RefBase& operator=(const RefBase& o) {
        slot_ = o.slot_;
        generation_ = o.generation_;
        if (gCloneRefLog) [[unlikely]] NoteRefCopy(this);
        return *this;
    }
    ~RefBase() {
        if (gCloneRefLog) [[unlikely]] ForgetRef(this);
    }

    Object* object() const { return ResolveObject(slot_, generation_); }
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    // Points this handle at obj (Instantiate's remapping).
    void Retarget(const Object* obj) {
        slot_ = obj ? obj->refSlot() : 0;
        generation_ = obj ? obj->refGeneration() : 0;
    }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};
}  // namespace detail

// Weak checked handle to a scene object or component: resolves to nullptr once the target is
// destroyed. Hold these across frames; raw pointers only within one call.
// T may also be an interface a component implements (resolved by dynamic_cast).
template <class T>
class Ref : public detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) : RefBase(ToObject(ptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* get() const {
        Object* o = object();
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Same target (two handles to destroyed objects compare equal only if they named the same one).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return slot() == o.slot() && generation() == o.generation();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    static const Object* ToObject(T* ptr) {
        if (!ptr) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return ptr;
        } else {
            return dynamic_cast<const Object*>(ptr);
        }
    }
};

template <class T>
struct std::hash<Ref<T>> {
    std::size_t operator()(const Ref<T>& r) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(r.slot()) << 32) | r.generation());
    }
};
