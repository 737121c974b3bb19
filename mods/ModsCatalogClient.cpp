/*
 * Builds the addresses of the mods catalogue and sends the requests. RequestList passes the body
 * through ModsCatalog::Parse and ends in one of its two callbacks, while Report only logs the
 * outcome. Both need BaseUrl and http_ to be set: without them RequestList gives an error and
 * Report does nothing.
 */
#include "mods/ModsCatalogClient.h"

#include <cctype>
#include <cstdio>
#include <random>

#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"

std::string ModsCatalogClient::EscapeSegment(std::string_view text) {
    std::string out;
    for (const unsigned char c : text) {
        // Other bytes are escaped one by one: a space becomes %20, "/" becomes %2F, and a two-byte
        // UTF-8 letter becomes two escapes.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for "%", two hex digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string ModsCatalogClient::ListUrl(int limit, int offset, int sort, int direction, double random) {
    char t[32];
    std::snprintf(t, sizeof t, "%.6f", random);
    // BaseUrl must end in a slash, as nothing is put between. Limit 20, offset 40, sort 1,
    // direction 0 and random 0.5 give "list/20/40/1/0?t=0.500000" after it.
    return BaseUrl + "list/" + std::to_string(limit) + "/" + std::to_string(offset) + "/" + std::to_string(sort) + "/" +
           std::to_string(direction) + "?t=" + t;
}

std::string ModsCatalogClient::GetModZipUrl(std::string_view id) {
    const std::string segment = EscapeSegment(id);
    // The escaped id names both the folder and the archive: "a b" gives "a%20b/a%20b.zip" after
    // StoreUrl.
    return StoreUrl + segment + "/" + segment + ".zip";
}

HttpRequestId ModsCatalogClient::RequestList(int limit, int offset, int sort, int direction,
                                             std::function<void(const ModsCatalog&)> answer,
                                             std::function<void(const std::string&)> error) {
    if (BaseUrl.empty() || http_ == nullptr) {
        // Handed to the queue instead of being called from inside RequestList; the lambda holds
        // its own copy of the callback. The 0 stands for no request.
        MainThreadQueue::Post([error] { error("no mods catalogue address is set"); });
        return 0;
    }
    // Seeded once and kept between calls. The generator has no lock, so calls must not overlap on
    // different threads.
    static std::mt19937 random{std::random_device{}()};
    const double t = std::uniform_real_distribution<double>(0, 1)(random);
    return http_->Get(ListUrl(limit, offset, sort, direction, t),
                      [answer = std::move(answer), error = std::move(error)](const HttpResponse& response) {
                          // Checked in this order: the request's own error, then the status, then
                          // the content, so the body is parsed only for a successful response.
                          if (!response.error.empty()) return error(response.error);
                          if (!response.ok()) return error("the mods catalogue answered " + std::to_string(response.status));
                          std::string why;
                          if (auto catalog = ModsCatalog::Parse(response.body, &why)) return answer(*catalog);
                          error(why);
                      });
}

void ModsCatalogClient::Report(const char* path, std::string_view id, const char* done) {
    if (BaseUrl.empty() || http_ == nullptr) return;
    // `done` is copied into a string because the response may arrive after the caller's pointer
    // has expired. `path` is joined unescaped and must bring its own slashes.
    http_->Get(BaseUrl + path + EscapeSegment(id), [done = std::string(done)](const HttpResponse& response) {
        if (response.ok()) Debug::Log(done);
        else Debug::LogError(response.error.empty() ? done + std::string(" failed: ") + std::to_string(response.status)
                                                    : response.error);
    });
}
