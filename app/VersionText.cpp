/*
 * Writes the application's version into the label once, on waking.
 */
#include "app/VersionText.h"

#include "engine/platform/Application.h"
#include "engine/ui/Text.h"

void VersionText::Awake() {
    if (::Text* label = Text.get()) label->SetText(Application::version());
}
