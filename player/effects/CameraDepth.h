#pragma once
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Camera;
class Renderer;
class RenderTexture;

// Renders a depth picture of the scene for the sea's material ("_DepTex") once a frame, through
// its own disabled camera with a replacement shader.
class CameraDepth final : public Behaviour {
public:
    int depthSize = 1024;
    std::string shader = "Hidden/Depth";
    Ref<Renderer> sea;

    const std::shared_ptr<RenderTexture>& depthPicture() const { return picture_; }
    // Width depthSize, height the largest integer not above depthSize x screen height / width.
    static int PictureHeight(int depthSize, int screenWidth, int screenHeight);

    void Awake() override;
    void Update() override;

private:
    Ref<Camera> camera_;
    std::shared_ptr<RenderTexture> picture_;
};
