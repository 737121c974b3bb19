#pragma once

#include <string>
#include <vector>

// Folder helpers. Patterns are file-name globs: "*" any run of characters, "?" one character.
class DirectoryUtils {
public:
    // Creates the folder (and its parents) when missing; false with a logged error when it can't.
    static bool EnsureDirectory(const std::string& path);
    // Appends the folder's regular files (full paths) whose name matches the pattern.
    static void ListFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& out);
    // Deletes the folder's regular files whose name matches (never folders or links); returns how many.
    static int DeleteMatchingFiles(const std::string& folder, const std::string& pattern);
    static bool Matches(const std::string& name, const std::string& pattern);
};
