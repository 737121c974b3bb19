#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/IHttp.h"

namespace detail {
class HttpCallbacks;
}

// IHttp for tests: canned responses by method and URL, every request recorded. Completions are
// posted to MainThreadQueue like the real client's, so they arrive at the next Drain.
class FakeHttp final : public IHttp {
public:
    struct Recorded {
        HttpRequestId id = 0;
        HttpRequest request;
        std::filesystem::path downloadTarget;  // empty for Send
    };

    FakeHttp();
    ~FakeHttp() override;

    // Answer for every later request with this method and exact URL.
    void SetResponse(HttpMethod method, const std::string& url, HttpResponse response);
    // Answer for requests with no canned response; by default status 404.
    void SetDefaultResponse(HttpResponse response);

    const std::vector<Recorded>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

    HttpRequestId Send(HttpRequest request, HttpCompletion done) override;
    HttpRequestId Download(HttpRequest request, std::filesystem::path target, HttpProgress progress,
                           HttpCompletion done) override;
    void Cancel(HttpRequestId id) override;

private:
    HttpResponse Lookup(const HttpRequest& request) const;

    std::map<std::pair<HttpMethod, std::string>, HttpResponse> responses_;
    HttpResponse defaultResponse_;
    std::vector<Recorded> requests_;
    std::shared_ptr<detail::HttpCallbacks> callbacks_;
    HttpRequestId nextId_ = 1;
};
