#include "engine/input/Screen.h"

#include <atomic>

namespace {
std::atomic<int> gWidth{1280};
std::atomic<int> gHeight{720};
}  // namespace

int Screen::width() { return gWidth.load(); }
int Screen::height() { return gHeight.load(); }

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0; keep sizes usable as divisors.
    gWidth.store(width > 0 ? width : 1);
    gHeight.store(height > 0 ? height : 1);
}
