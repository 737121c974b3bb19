#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;
class RenderTexture;

// A screen that shows what a linked security camera films, from its own picture buffer (one per TV
// for its whole life). Dark until a camera is linked.
class TV final : public Behaviour {
public:
    std::shared_ptr<::RenderTexture> RenderTexture;  // 1024 x 768, 16-bit depth, made by Init
    Ref<MeshRenderer> Screen;

    void Init();
    bool initialized() const { return initialized_; }
    // Shows the buffer at half brightness in base and emission colour.
    void Connect();
    // Dark again: no texture, black.
    void Disconnect();

    void Awake() override;

private:
    bool initialized_ = false;
};
