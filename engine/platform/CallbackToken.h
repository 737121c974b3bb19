#pragma once
#include <functional>
#include <utility>

// Owns one registration (a log callback, a listener...): the registration ends when the token is
// destroyed or Reset(). Move-only, so exactly one owner ends it.
class CallbackToken {
public:
    CallbackToken() = default;
    explicit CallbackToken(std::function<void()> remove) : remove_(std::move(remove)) {}
    CallbackToken(CallbackToken&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    CallbackToken& operator=(CallbackToken&& other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    CallbackToken(const CallbackToken&) = delete;
    CallbackToken& operator=(const CallbackToken&) = delete;
    ~CallbackToken() { Reset(); }

    void Reset() {
        if (auto remove = std::exchange(remove_, nullptr)) remove();
    }
    explicit operator bool() const { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
};
