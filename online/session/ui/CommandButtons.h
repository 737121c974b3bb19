#pragma once

#include <functional>
#include <string>

class GameObject;
class OnlinePlayUsersCommandsItem;
class Transform;

// A command button from a template, for the players' commands and the debug panel.
namespace CommandButtons {
OnlinePlayUsersCommandsItem* Add(GameObject* commandTemplate, Transform* content, const std::string& label,
                                 std::function<void()> action);
}
