#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Camera;
class Material;

// Tells the sea's material how far the map camera is zoomed out: "_Pure" = 0.6 x the share of
// the orthographic size between minSize and maxSize.
class CameraSeaChecker final : public Behaviour {
public:
    float maxSize = 10.0f;
    float minSize = 5.0f;
    std::shared_ptr<Material> mat;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<Camera> camera_;
    float lastShare_ = -1.0f;
};
