#pragma once

// Puts the app services to work for the layers above them, once at start: the translation table
// (read, then the stored language, or the device's while none was chosen), the save service's
// messages through it, and the remote configuration's news onto the EventBus.
class ServicesSetup {
public:
    static void Install();
};
