/*
 * Finds a response header by name, comparing lengths first and then lowercased characters.
 */
#include "engine/web/HttpResponse.h"

#include <cctype>

// The result views the stored value, so it must not outlive the response or a change to headers.
std::string_view HttpResponse::GetHeader(std::string_view name) const {
    for (const auto& h : headers) {
        if (h.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            // tolower needs the cast: a negative char would be undefined behaviour.
            same = std::tolower(static_cast<unsigned char>(h.name[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (same) return h.value;
    }
    return {};
}
