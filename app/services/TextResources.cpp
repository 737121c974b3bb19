#include "app/services/TextResources.h"

#include <algorithm>
#include <map>

namespace detail {
// Generated from app/services/data/ at configure time.
extern const TextResources::File kBuiltInTextResources[];
extern const std::size_t kBuiltInTextResourceCount;
extern const std::string_view kBuiltInTextResourceFolders[];
}  // namespace detail

namespace {

std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>>& Overrides() {
    static std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> overrides;
    return overrides;
}

}  // namespace

std::vector<TextResources::File> TextResources::InFolder(std::string_view folder) {
    std::vector<File> files;
    if (const auto o = Overrides().find(folder); o != Overrides().end()) {
        for (const auto& [name, text] : o->second) files.push_back({name, text});
    } else {
        for (std::size_t i = 0; i < detail::kBuiltInTextResourceCount; ++i)
            if (detail::kBuiltInTextResourceFolders[i] == folder) files.push_back(detail::kBuiltInTextResources[i]);
    }
    std::stable_sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.name < b.name; });
    return files;
}

void TextResources::Override(std::string folder, std::vector<std::pair<std::string, std::string>> files) {
    Overrides()[std::move(folder)] = std::move(files);
}

void TextResources::ClearOverrides() { Overrides().clear(); }
