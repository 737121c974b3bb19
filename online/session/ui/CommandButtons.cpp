/*
 * Clones a template under a parent and gives the copy a label and an action. The result is null
 * when the template, the parent, the copy or its item component is missing, so callers that use it
 * must check.
 */
#include "online/session/ui/CommandButtons.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Text.h"
#include "online/session/ui/OnlinePlayUsersCommandsItem.h"

namespace CommandButtons {

OnlinePlayUsersCommandsItem* Add(GameObject* commandTemplate, Transform* content, const std::string& label,
                                 std::function<void()> action) {
    if (commandTemplate == nullptr || content == nullptr) return nullptr;
    GameObject* copy = Instantiate(commandTemplate, content);
    if (copy == nullptr) return nullptr;
    copy->SetName("Command");
    // A copy takes over the template's active flag, so a hidden template needs this for its
    // buttons to show.
    copy->SetActive(true);
    auto* item = copy->GetComponent<OnlinePlayUsersCommandsItem>();
    if (item == nullptr) return nullptr;
    if (Text* t = item->Text.get()) t->SetText(label);
    item->Action = std::move(action);
    return item;
}

}  // namespace CommandButtons
