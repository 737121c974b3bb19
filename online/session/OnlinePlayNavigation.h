#pragma once

#include <string>

// How the online panels and states switch the visible panel and leave online play.
class OnlinePlayNavigation {
public:
    static void ActivatePanel(const std::string& name);
    // Disconnects and removes the session's manager (its Instance is gone at once).
    static void Disconnect();
};
