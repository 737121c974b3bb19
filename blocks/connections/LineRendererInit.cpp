/*
 * Colours a link's line once at start, then scrolls its texture every frame.
 */
#include "blocks/connections/LineRendererInit.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void LineRendererInit::Start() {
    // Returning here leaves _lineRenderer null, which also keeps Update idle.
    if (!Inited) return;
    _lineRenderer = GetComponent<LineRenderer>();
    LineRenderer* line = _lineRenderer.get();
    if (!line) return;
    if (DefaultMaterial) line->SetSharedMaterial(DefaultMaterial);
    // The colour is set after the material swap so that it lands on DefaultMaterial's look.
    if (auto m = line->material()) m->SetColor(Color);
}

void LineRendererInit::Update() {
    LineRenderer* line = _lineRenderer.get();
    if (!line) return;
    if (auto m = line->material()) m->SetMainTextureOffset({-(Time::time() * _scrollSpeed), 0});
}
