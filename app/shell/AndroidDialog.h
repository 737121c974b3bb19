#pragma once

#include <functional>
#include <string>

class GameObject;

// Alert dialogs. The desktop has no native ones: each is a popup on the open canvas. The one-button
// dialog must be answered; the two-button one also closes by Escape, running neither action.
// An unset action is skipped. Returns the popup (null when no canvas is open).
class AndroidDialog {
public:
    static GameObject* ShowOneButtonDialog(const std::string& message, const std::string& buttonText,
                                           std::function<void()> action);
    static GameObject* ShowTwoButtonDialog(const std::string& message, const std::string& positiveText,
                                           const std::string& negativeText, std::function<void()> positiveAction,
                                           std::function<void()> negativeAction);
};
