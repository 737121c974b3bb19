/*
 * Plain text tests on addresses, with no decoding and no allocation beyond a short prefix copy.
 */
#include "saves/catalog/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace WebAddress {

bool IsHttp(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool http = lower.starts_with("http://"), https = lower.starts_with("https://");
    return (http && url.size() > 7) || (https && url.size() > 8);
}

std::string_view LastSegment(std::string_view url) {
    // Cut before looking for the slash, as a query may hold slashes too: "/a/b.txt?p=x/y" gives
    // "b.txt", not "y".
    url = url.substr(0, url.find_first_of("?#"));
    const auto slash = url.find_last_of('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

}  // namespace WebAddress
