#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/web/IHttp.h"
#include "mods/ModsCatalog.h"

// The mods catalogue service: one page of the list in an order, download and vote reports, and
// the address of a mod's archive on the file store. Reports are only logged.
class ModsCatalogClient {
public:
    // Settings; an empty BaseUrl asks nothing (the list's error callback says so). Both end in "/".
    static inline std::string BaseUrl;
    static inline std::string StoreUrl;

    explicit ModsCatalogClient(IHttp* http) : http_(http) {}

    // Sort codes: 0 most downloads, 1 last update, 2 top rated; direction 1 ascending, 0 descending.
    // Exactly one callback runs later on the main thread, unless the request is cancelled with
    // Cancel(id). Returns 0 when nothing was sent.
    HttpRequestId RequestList(int limit, int offset, int sort, int direction, std::function<void(const ModsCatalog&)> answer,
                              std::function<void(const std::string&)> error);
    void ReportDownload(std::string_view id) { Report("download/", id, "download reported"); }
    void ReportLike(std::string_view id) { Report("like/", id, "like reported"); }
    void ReportDislike(std::string_view id) { Report("dislike/", id, "dislike reported"); }
    void Cancel(HttpRequestId id) {
        if (http_ && id) http_->Cancel(id);
    }

    // BaseUrl + "list/" + limit + "/" + offset + "/" + sort + "/" + direction + "?t=" + the random part.
    static std::string ListUrl(int limit, int offset, int sort, int direction, double random);
    // StoreUrl + id + "/" + id + ".zip", the id escaped as one path segment.
    static std::string GetModZipUrl(std::string_view id);
    // Every byte but the unreserved ones written as %XX.
    static std::string EscapeSegment(std::string_view text);

private:
    void Report(const char* path, std::string_view id, const char* done);

    IHttp* http_;
};
