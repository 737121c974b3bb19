#pragma once
#include <memory>

#include "engine/web/CurlHttpOptions.h"
#include "engine/web/IHttp.h"

namespace detail {
class CurlWorker;
}

// IHttp on libcurl: every transfer runs on one worker thread (curl multi), results are posted to
// MainThreadQueue. Redirects are followed up to a limit, only to http/https. Destroying the client
// cancels what is still running; nothing is called back afterwards.
class CurlHttp final : public IHttp {
public:
    explicit CurlHttp(CurlHttpOptions options = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCompletion done) override;
    HttpRequestId Download(HttpRequest request, std::filesystem::path target, HttpProgress progress,
                           HttpCompletion done) override;
    void Cancel(HttpRequestId id) override;

private:
    std::unique_ptr<detail::CurlWorker> worker_;
};
