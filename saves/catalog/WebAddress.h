#pragma once

#include <string_view>

// Addresses that servers hand us (downloads, pictures, attachments) are fetched only over http(s).
namespace WebAddress {

bool IsHttp(std::string_view url);
// The last path segment, without query or fragment ("" when the path ends in "/").
std::string_view LastSegment(std::string_view url);

}  // namespace WebAddress
