/*
 * Builds the addresses of the map catalogue service and runs its requests as routines. RequestList
 * and ReportDownload both wait in Fetch until the answer has been stored in a shared slot, then
 * read it from there. ApiBase and Http must be set before either is run, and Http must stay valid
 * while they use it.
 */
#include "saves/catalog/MapsServerClient.h"

#include <memory>
#include <optional>
#include <cctype>
#include <random>

#include "app/services/MapFolderUtils.h"
#include "engine/math/FloatText.h"
#include "engine/platform/Debug.h"
#include "engine/web/IHttp.h"
#include "saves/catalog/MapsCatalog.h"

namespace {

// The client's own error text goes first; the status code is used when there is none.
std::string ErrorText(const HttpResponse& response) {
    if (!response.error.empty()) return response.error;
    return "HTTP " + std::to_string(response.status);
}

// Issues the GET and waits; none when there is nobody to ask.
Routine Fetch(std::string url, std::shared_ptr<std::optional<HttpResponse>> answer) {
    // Http is used unchecked, so callers test it first. The callback shares ownership of the slot,
    // so an answer that comes after the routine was stopped still has a place to go.
    MapsServerClient::Http->Get(std::move(url), [answer](const HttpResponse& r) { *answer = r; });
    // A plain pointer in the wait: this compiler frees a temporary with an owning capture twice.
    const std::optional<HttpResponse>* slot = answer.get();
    co_await WaitUntil{[slot] { return slot->has_value(); }};
}

}  // namespace

// Works byte by byte: a space, 0x20, becomes "%20", and a UTF-8 letter of two bytes becomes two
// escapes.
std::string MapsServerClient::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string MapsServerClient::ListUrl(int limit, int offset, int sort, int ascending, std::string_view platform,
                                      float cacheBreaker) {
    return ApiBase + std::string(ListPath) + "?limit=" + std::to_string(limit) + "&offset=" + std::to_string(offset) +
           "&sort=" + std::to_string(sort) + "&ascending=" + std::to_string(ascending) + "&platform=" +
           Escape(platform) + "&t=" + FloatText::General(cacheBreaker);
}

std::string MapsServerClient::GetMapZipUrl(const std::string& id, const std::string& platform) {
    // The id is tested as it came, before escaping could hide a character that a folder name may
    // not hold.
    if (ArchiveBase.empty() || !MapFolderUtils::IsPlainFolderName(id)) return {};
    const std::string segment = Escape(id);
    return ArchiveBase + segment + "/" + segment + "-" + Escape(platform) + ".zip";
}

Routine MapsServerClient::RequestList(int limit, int offset, int sort, int ascending, std::string platform,
                                      AnswerAction onAnswer, ErrorAction onError) {
    // Nothing is sent without an address and a client; the caller hears why through onError.
    if (ApiBase.empty() || Http == nullptr) {
        const std::string why = ApiBase.empty() ? "no map catalogue address is set" : "no web client";
        Debug::Log("maps list not asked: " + why);
        if (onError) onError(why);
        co_return;
    }
    static std::mt19937 random{std::random_device{}()};
    const float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    Routine fetch = Fetch(ListUrl(limit, offset, sort, ascending, platform, t), answer);
    co_await std::move(fetch);
    // Fetch ends only once the slot is filled, so both dereferences are valid, and answer keeps
    // the response alive for the rest of the routine.
    const HttpResponse& response = **answer;
    if (!response.ok()) {
        if (onError) onError(ErrorText(response));
        co_return;
    }
    std::string error;
    const std::optional<MapsCatalog> catalog = MapsCatalog::Parse(response.body, &error);
    if (!catalog) {
        Debug::LogError("maps list: " + error);
        if (onError) onError(error);
        co_return;
    }
    // The catalog belongs to this routine, so an action that needs it after returning must copy
    // it.
    if (onAnswer) onAnswer(*catalog);
}

Routine MapsServerClient::ReportDownload(std::string id) {
    // Ends silently, as there is no action to tell.
    if (ApiBase.empty() || Http == nullptr) co_return;
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    Routine fetch = Fetch(ApiBase + std::string(DownloadReportPath) + Escape(id), answer);
    co_await std::move(fetch);
    if ((*answer)->ok()) Debug::Log("download reported");
    else Debug::LogError("download report: " + ErrorText(**answer));
}
