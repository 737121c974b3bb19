/*
 * Opens the configured privacy page on a click, or just logs when no address is set.
 */
#include "app/InfoPanel.h"

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"

void InfoPanel::PrivacyPolicyClick() {
    if (PrivacyPolicyAddress.empty()) {
        Debug::Log("privacy policy: no address set, nothing opened");
        return;
    }
    Application::OpenURL(PrivacyPolicyAddress);
}
