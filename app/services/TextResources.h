#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text files built into the program, by folder (app/services/data/<folder>/). A folder's resources
// come in file-name order. Tests may put their own files in place of a folder's.
class TextResources {
public:
    struct File {
        std::string_view name;
        std::string_view text;
    };
    // The folder's files, in name order; none for an unknown folder.
    static std::vector<File> InFolder(std::string_view folder);
    // Puts these files (any order) in place of the folder's built-in ones; an empty list hides them.
    static void Override(std::string folder, std::vector<std::pair<std::string, std::string>> files);
    static void ClearOverrides();
};
