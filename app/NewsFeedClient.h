#pragma once

#include <functional>
#include <string>

#include "engine/web/IHttp.h"
#include "saves/catalog/VkFeedResponse.h"

// The news server's list of community posts. The base address (a setting, ending in "feed/")
// comes from CatalogueSettings; without one nothing is asked and the error callback says so.
class NewsFeedClient {
public:
    explicit NewsFeedClient(IHttp* http) : http_(http) {}

    // The cache breaker's source, a number in [0, 1); none: a random one.
    static inline std::function<double()> CacheBreaker;

    // base + "list/" + n + "/" + offset + "/0/0?t=" + the random part.
    static std::string ListUrl(const std::string& base, int n, int offset, double random);
    // Exactly one callback runs later on the main thread unless cancelled; 0 when nothing was sent.
    HttpRequestId LoadPage(int n, int offset, std::function<void(const VkFeedResponse&)> answer,
                           std::function<void(const std::string&)> error);
    void Cancel(HttpRequestId id) {
        if (http_ && id) http_->Cancel(id);
    }

private:
    IHttp* http_;
};
