#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class Texture2D;

// Writes blueprint pictures: on "CaptureScreenshotOfBlueprint" it captures the game view at the end
// of the frame (interface hidden, watermark shown), hides the blueprint in the low bits of the first
// pixels and replaces "<data>/blueprints/<name>_blueprint.png" with it. One in the scene.
class BlueprintScreenshotRecorder : public Behaviour {
public:
    static constexpr const char* kTooMuchDataMessage = "Too much data to save";

    Ref<GameObject> Canvas;
    Ref<GameObject> WaterMarkCanvas;

    void OnCaptureRequested(std::vector<uint8_t> payload, std::string name);
    // The picture file of a screenshot with the payload's block in it; empty when it does not fit.
    static std::vector<uint8_t> EncodePicture(const Texture2D& screenshot, std::span<const uint8_t> payload);

    void Awake() override;
    void OnDestroy() override;

private:
    Routine CaptureRoutine(std::vector<uint8_t> payload, std::string name, int scale);
    void ShowCanvases(bool capturing);

    Subscription captureSub_;
};
