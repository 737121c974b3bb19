#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/HttpHeader.h"

// The outcome of a request. `error` is empty when a response arrived (whatever its status);
// otherwise it says what failed (no connection, timeout, TLS, too many redirects, a failed download...).
struct HttpResponse {
    long status = 0;
    std::string body;
    std::vector<HttpHeader> headers;  // of the final response after redirects
    std::string error;

    // A response arrived and its status is 2xx.
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    // The first header of that name, case-insensitive; empty when absent.
    std::string_view GetHeader(std::string_view name) const;
};
