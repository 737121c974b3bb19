#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/detail/Registry.h"
#include "engine/scene/Component.h"
// TextAnchor is shared with UI text; its one definition lives with the UI (a lone enum, no link
// dependency on engine_ui).
#include "engine/ui/TextAnchor.h"

// Text drawn in the world at its object's transform, facing -Z (readable from a camera looking
// along +Z). fontSize 0 is the font's default size; characterSize scales the glyphs in world units.
// Public fields are plain settings read by the desktop renderer each frame.
class TextMesh final : public Component {
public:
    TextMesh() = default;
    TextMesh(const TextMesh& other) = default;
    ~TextMesh() override;

    std::string text;  // UTF-8, "\n" breaks lines
    int fontSize = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white;

    void OnEnable() override;
    void OnDisable() override;

private:
    detail::RegistrySlot registrySlot_;
};
