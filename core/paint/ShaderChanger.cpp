/*
 * Sets the preferred shader on each renderer's shared material in place, skipping empty references
 * and renderers without a material.
 */
#include "core/paint/ShaderChanger.h"

#include "app/services/AppPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void ShaderChanger::Apply() {
    const std::string shader = AppPrefs::GetInstance().GetPaintableShader();
    for (const auto& ref : Renderers)
        if (Renderer* renderer = ref.get())
            if (const auto material = renderer->sharedMaterial()) material->SetShader(shader);
}
