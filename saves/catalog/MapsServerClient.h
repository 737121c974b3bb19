#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Routine.h"

class IHttp;
struct MapsCatalog;

// The map catalogue web service: one page of the list, the address of a map's archive, the download
// count report. Stateless request routines that the caller runs on one of its own components.
class MapsServerClient {
public:
    // Settings of the program. ApiBase is the catalogue's "…/system/api/" address, ArchiveBase the
    // content server's "…/maps/" address; empty: nothing is asked and the caller gets the error.
    static inline std::string ApiBase;
    static inline std::string ArchiveBase;
    static inline IHttp* Http = nullptr;  // the app's web client; none: nothing is asked

    static constexpr std::string_view ListPath = "list.php";
    static constexpr std::string_view DownloadReportPath = "download.php?id=";

    using AnswerAction = std::function<void(const MapsCatalog&)>;
    using ErrorAction = std::function<void(const std::string&)>;

    // GET the list page; exactly one of the actions is called when the routine ends, also for an
    // answer that is no readable list (the error then says why). Nothing when the routine is stopped.
    static Routine RequestList(int limit, int offset, int sort, int ascending, std::string platform,
                               AnswerAction onAnswer, ErrorAction onError);
    // The list query's address; `cacheBreaker` is the random number in [0, 1) that defeats caches.
    static std::string ListUrl(int limit, int offset, int sort, int ascending, std::string_view platform,
                               float cacheBreaker);
    // ArchiveBase + id + "/" + id + "-" + platform + ".zip", the id escaped as one path segment;
    // empty without an archive base or for an id that is no plain folder name.
    static std::string GetMapZipUrl(const std::string& id, const std::string& platform);
    // GET ApiBase + "download.php?id=" + the escaped id; the result is only logged.
    static Routine ReportDownload(std::string id);
    // Percent-escapes everything but unreserved characters, so the text stays one path segment or value.
    static std::string Escape(std::string_view text);
};
