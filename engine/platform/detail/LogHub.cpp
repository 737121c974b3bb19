/*
 * Keeps the process-wide list of log callbacks, passes messages to them, and turns the current
 * call stack into readable text. Add lists a callback and returns a token whose function removes
 * it by id. Raise calls the listed callbacks under the lock that guards the list, while an atomic
 * count lets HasCallbacks answer without that lock.
 */
#include "engine/platform/detail/LogHub.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace detail {
namespace {

struct Entry {
    std::uint64_t id = 0;
    LogCallback callback;
    bool alive = true;
};

// Recursive: a callback may remove itself (or register another) while being called.
// Holding the lock while calling makes removal from another thread wait for a running call,
// so a callback never runs after its token is gone.
std::recursive_mutex& HubMutex() {
    static std::recursive_mutex m;
    return m;
}
std::vector<std::shared_ptr<Entry>>& Entries() {
    static std::vector<std::shared_ptr<Entry>> e;
    return e;
}
std::atomic<std::uint64_t> gNextId{1};
std::atomic<int> gCount{0};

// An id no longer in the list changes nothing, so gCount drops once per entry.
void Remove(std::uint64_t id) {
    std::lock_guard lock(HubMutex());
    auto& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->alive = false;
            entries.erase(it);
            gCount.fetch_sub(1);
            return;
        }
    }
}

// "game(_Z3foov+0x1f) [0x10]" gives "foo()". A frame without a symbol, such as "game(+0x1f)
// [0x10]", or one that fails to demangle comes back whole.
std::string Demangle(const char* symbol) {
    // glibc form: "binary(mangled+0x1f) [0xaddr]"
    std::string text(symbol);
    const auto open = text.find('(');
    const auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) return text;
    std::string out = demangled;
    std::free(demangled);
    return out;
}

}  // namespace

CallbackToken LogHub::Add(LogCallback callback) {
    if (!callback) return {};
    auto entry = std::make_shared<Entry>();
    entry->id = gNextId.fetch_add(1);
    entry->callback = std::move(callback);
    const std::uint64_t id = entry->id;
    {
        std::lock_guard lock(HubMutex());
        Entries().push_back(std::move(entry));
        gCount.fetch_add(1);
    }
    return CallbackToken([id] { Remove(id); });
}

bool LogHub::HasCallbacks() { return gCount.load() > 0; }

void LogHub::Raise(const std::string& message, const std::string& stackTrace, LogType type) {
    std::lock_guard lock(HubMutex());
    // Callbacks may change the list while it is walked. The copy keeps removed entries allocated,
    // `alive` makes the loop skip them, and callbacks added meanwhile first hear the next message.
    const std::vector<std::shared_ptr<Entry>> snapshot = Entries();
    for (const auto& entry : snapshot) {
        if (!entry->alive) continue;
        try {
            entry->callback(message, stackTrace, type);
        } catch (...) {
            // A failing listener must not take logging down with it.
        }
    }
}

std::string CaptureStackTrace(int skip) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    char** symbols = backtrace_symbols(frames, count);
    if (symbols == nullptr) return {};
    std::string out;
    // Frame 0 is this function itself, hence the + 1: a skip of 0 starts at the caller.
    for (int i = skip + 1; i < count; ++i) {
        out += Demangle(symbols[i]);
        out += '\n';
    }
    // One block holds the array and its strings, so a single free releases both.
    std::free(symbols);
    return out;
}

}  // namespace detail
