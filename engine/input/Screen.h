#pragma once

// Size of the drawable area in pixels. The desktop sets it from its window; headless it is 1280x720.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};
