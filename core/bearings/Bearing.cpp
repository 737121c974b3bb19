/*
 * Keeps a mounted bearing's number label and arrow in step with its state, and takes the bearing
 * off its Root's list when it ends. Label, icon, block and Root may each be gone, so every method
 * looks them up again and skips what needs them.
 */
#include "core/bearings/Bearing.h"

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void Bearing::SetIndex(int32_t index) {
    // Stored before the label is looked up, so the number holds even without one.
    index_ = index;
    if (GameObject* label = IndexText.get())
        if (auto* text = label->GetComponentInChildren<TextMesh>(true)) text->text = index == -1 ? std::string() : std::to_string(index);
}

void Bearing::UpdateRotationIcon() {
    GameObject* icon = RotationIcon.get();
    const Block* block = ParentBlock.get();
    if (!icon || !block) return;
    const Vector3 s = icon->transform()->localScale();
    icon->transform()->SetLocalScale({static_cast<float>(block->GetMultiplierBySide(Side)), s.y, s.z});
}

void Bearing::ShowRotationIcon(bool shown) {
    if (GameObject* icon = RotationIcon.get()) icon->SetActive(shown);
}

std::string Bearing::ToString() const {
    std::string item;
    if (const Block* block = ParentBlock.get())
        if (const ::MultiBlock* mb = block->MultiBlock.get()) item = mb->GUID.ToString();
    return "bearing from mb: " + item + "\nbearing side: " + std::string(BlockSideName(Side));
}

void Bearing::OnDestroy() {
    Block* block = ParentBlock.get();
    if (!block) return;
    ::Root* root = block->Root.get();
    if (!root) return;
    auto& list = root->Bearings;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            // Erasing invalidates the iterator, so the loop has to end here.
            list.erase(it);
            break;
        }
    }
}
