/*
 * Makes the picture buffer and switches the screen's material between that buffer and black. Init
 * must run before Connect, which passes on whatever RenderTexture holds at that moment. Disconnect
 * only takes the buffer off the material, so it can be shown again by a later Connect.
 */
#include "blocks/tv/TV.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

void TV::Awake() {
    if (!initialized_) Init();
}

void TV::Init() {
    // One buffer for the TV's whole life: the restore calls Init again after Awake did.
    if (!RenderTexture) RenderTexture = std::make_shared<::RenderTexture>(1024, 768, 16);
    initialized_ = true;
}

void TV::Connect() {
    MeshRenderer* screen = Screen.get();
    auto m = screen ? screen->material() : nullptr;
    // A missing screen or material leaves nothing to set up, and the call has no effect.
    if (!m) return;
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    m->SetTexture("_MainTex", RenderTexture);
    m->SetTexture("_EmissionMap", RenderTexture);
    m->SetColor("_Color", grey);
    m->SetColor("_EmissionColor", grey);
}

void TV::Disconnect() {
    MeshRenderer* screen = Screen.get();
    auto m = screen ? screen->material() : nullptr;
    if (!m) return;
    m->SetTexture("_MainTex", nullptr);
    m->SetTexture("_EmissionMap", nullptr);
    m->SetColor("_Color", Color::black);
    m->SetColor("_EmissionColor", Color::black);
}
