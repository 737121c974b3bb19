/*
 * Stands in for a share sheet on the desktop by logging the texts and opening the file's folder.
 */
#include "app/shell/IShareSheet.h"

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"

void DesktopShareSheet::Share(const std::string& file, const std::string& text, const std::string& title,
                              const std::string& subject) {
    Debug::Log("share: " + title + " / " + subject + ": " + text);
    if (file.empty()) return;
    const std::string folder = std::filesystem::path(file).parent_path().string();
    Application::OpenURL("file://" + folder);
}

DesktopShareSheet& DesktopShareSheet::Instance() {
    static DesktopShareSheet sheet;
    return sheet;
}
