#pragma once

class Camera;

// The drawing side, implemented by desktop/ (OpenGL). Headless there is none and Camera::Render
// only clears its target to the background colour.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws what `camera` sees into camera.targetTexture (its colour buffer, read back), or into
    // the window when it has none.
    virtual void Render(Camera& camera) = 0;

    // The backend in use; null headless. The caller keeps ownership and clears it before the
    // backend dies.
    static RenderBackend* current();
    static void SetCurrent(RenderBackend* backend);
};
