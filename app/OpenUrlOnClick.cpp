/*
 * Opens the component's link on a click, or logs the object's name when Url is empty.
 */
#include "app/OpenUrlOnClick.h"

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"

void OpenUrlOnClick::OnButtonClick() {
    if (Url.empty()) {
        Debug::Log("link of " + gameObject()->name() + ": no address set, nothing opened");
        return;
    }
    Application::OpenURL(Url);
}
