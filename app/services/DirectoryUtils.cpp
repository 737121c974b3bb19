/*
 * Creates folders, and lists or deletes files by glob. Deletion goes through the listing, and the
 * listing through the glob matcher, so what is listed for a pattern is what gets deleted. File
 * system errors on these calls are logged rather than thrown.
 */
#include "app/services/DirectoryUtils.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/Debug.h"

namespace fs = std::filesystem;

bool DirectoryUtils::EnsureDirectory(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return true;
    fs::create_directories(path, error);
    if (error) {
        Debug::LogError("cannot create the folder " + path + ": " + error.message());
        return false;
    }
    return true;
}

void DirectoryUtils::ListFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& out) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        Debug::LogError("files of " + folder + ": " + error.message());
        return;
    }
    // is_regular_file follows a link to its target, so the is_symlink test is what keeps links
    // out.
    for (const fs::directory_entry& entry : it)
        if (entry.is_regular_file(error) && !entry.is_symlink(error) && Matches(entry.path().filename().string(), pattern))
            out.push_back(entry.path().string());
}

int DirectoryUtils::DeleteMatchingFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> files;
    // The names are collected first, so no file is removed while the folder is being iterated.
    ListFiles(folder, pattern, files);
    int deleted = 0;
    for (const std::string& file : files) {
        std::error_code error;
        // A file that is already gone gives false without an error: neither counted nor logged.
        if (fs::remove(file, error)) ++deleted;
        else if (error) Debug::LogError("cannot delete " + file + ": " + error.message());
    }
    return deleted;
}

bool DirectoryUtils::Matches(const std::string& name, const std::string& pattern) {
    // Iterative glob with one back-track point for the last "*".
    size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // Lets the last "*" take one more character and retries: "aab" against "*ab" fails at
            // the second "a", then matches with "*" taking the first.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}
