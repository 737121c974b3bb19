/*
 * Asks the index address for the catalog and turns the reply, or whatever went wrong on the way,
 * into a call of one of the two callbacks. Separately, it derives a local save name from a
 * download address, giving none as soon as one check fails.
 */
#include "saves/catalog/SavesCatalogClient.h"

#include "engine/platform/MainThreadQueue.h"
#include "engine/web/IHttp.h"
#include "saves/SaveSlotFiles.h"
#include "saves/catalog/WebAddress.h"

void SavesCatalogClient::Load(std::function<void(const Catalog&)> answer, std::function<void(const std::string&)> error) {
    if (indexUrl_.empty() || http_ == nullptr) {
        MainThreadQueue::Post([error] { error("no saves index address is set"); });
        return;
    }
    http_->Get(indexUrl_, [answer = std::move(answer), error = std::move(error)](const HttpResponse& response) {
        if (!response.error.empty()) return error(response.error);
        if (!response.ok()) return error("the saves index answered " + std::to_string(response.status));
        std::string why;
        if (auto catalog = Catalog::Parse(response.body, &why)) return answer(*catalog);
        error(why);
    });
}

std::optional<std::string> SavesCatalogClient::SaveNameOf(std::string_view downloadUrl) {
    if (!WebAddress::IsHttp(downloadUrl)) return std::nullopt;
    const std::string_view segment = WebAddress::LastSegment(downloadUrl);
    // Strictly longer than the suffix, so that a name is left: "castle_5_sss.txt" gives "castle",
    // while "_5_sss.txt" alone gives none.
    if (segment.size() <= kServerSuffix.size() || !segment.ends_with(kServerSuffix)) return std::nullopt;
    std::string name(segment.substr(0, segment.size() - kServerSuffix.size()));
    if (!SaveSlotFiles::SlotNameProblem(name, 5).empty()) return std::nullopt;
    return name;
}
