/*
 * Keeps the wanted lock mode and visibility in two independent atomics, so reading and setting may
 * happen on different threads.
 */
#include "engine/input/Cursor.h"

#include <atomic>

namespace {
std::atomic<CursorLockMode> gLock{CursorLockMode::None};
std::atomic<bool> gVisible{true};
}  // namespace

CursorLockMode Cursor::lockState() { return gLock.load(); }
void Cursor::SetLockState(CursorLockMode mode) { gLock.store(mode); }
bool Cursor::visible() { return gVisible.load(); }
void Cursor::SetVisible(bool visible) { gVisible.store(visible); }
