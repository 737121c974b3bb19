/*
 * Asks the news server for one page of posts and turns the reply into a parsed page or an error
 * text.
 */
#include "app/NewsFeedClient.h"

#include <cstdio>
#include <random>

#include "app/catalogues/CatalogueSettings.h"
#include "engine/platform/MainThreadQueue.h"

std::string NewsFeedClient::ListUrl(const std::string& base, int n, int offset, double random) {
    char t[32];
    // Six decimals: n 20, offset 40 and random 0.5 give "list/20/40/0/0?t=0.500000" after the
    // base.
    std::snprintf(t, sizeof t, "%.6f", random);
    return base + "list/" + std::to_string(n) + "/" + std::to_string(offset) + "/0/0?t=" + t;
}

HttpRequestId NewsFeedClient::LoadPage(int n, int offset, std::function<void(const VkFeedResponse&)> answer,
                                       std::function<void(const std::string&)> error) {
    const std::string base = CatalogueSettings::NewsUrl;
    if (base.empty() || !http_) {
        // Posted, not called directly, so the caller has the returned 0 before its error callback
        // runs.
        MainThreadQueue::Post([error] { error("no news server address is set"); });
        return 0;
    }
    static std::mt19937 random{std::random_device{}()};
    const double t = CacheBreaker ? CacheBreaker() : std::uniform_real_distribution<double>(0, 1)(random);
    return http_->Get(ListUrl(base, n, offset, t), [answer = std::move(answer), error = std::move(error)](const HttpResponse& r) {
        // Transport error, status and body are tested in that order, and each return keeps a
        // second callback from running.
        if (!r.error.empty()) return error(r.error);
        if (!r.ok()) return error("the news server answered " + std::to_string(r.status));
        std::string why;
        if (auto page = VkFeedResponse::Parse(r.body, &why)) return answer(*page);
        error(why);
    });
}
