#pragma once
#include <cstddef>
#include <string>

// Settings of CurlHttp. TLS peer and host verification are always on; `caFile` adds a trust
// root (a self-hosted relay with its own certificate authority).
struct CurlHttpOptions {
    std::string caFile;
    long connectTimeoutSeconds = 15;
    long requestTimeoutSeconds = 60;     // whole request, for Send; a request's own timeout wins
    long downloadStallSeconds = 30;      // a download fails when no byte arrives for this long
    long maxRedirects = 5;
    std::size_t maxBodyBytes = 64u << 20;  // a larger in-memory response is an error (downloads are not limited)
    std::string userAgent;               // empty: "BrickmorSandbox/<version>"
};
