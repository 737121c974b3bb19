#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

class IShareSheet;

// Shares a picture of the screen: one share at a time, the file under "<data>/screenshots/" named by
// the local time. A capture that never appears gives up after kCaptureTimeout with an error.
class CaptureAndShareImage final : public Behaviour {
public:
    static constexpr float kCaptureTimeout = 5.0f;  // unscaled seconds: a stopped game clock still gives up

    std::string FileName;
    bool Busy = false;
    IShareSheet* ShareSheet = nullptr;  // none: the desktop's

    static std::string FolderPath();
    // "yyyyMMddhhmmssfff" (12-hour clock) + ".png" for the local time now.
    static std::string FileNameNow();

    void Awake() override;
    void Shoot();

private:
    Routine ShareRoutine();
};
