#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/web/HttpRequest.h"
#include "engine/web/HttpResponse.h"

using HttpRequestId = std::uint64_t;
using HttpCompletion = std::function<void(const HttpResponse&)>;
// Bytes received so far and the expected total (0 when the server did not say).
using HttpProgress = std::function<void(std::uint64_t received, std::uint64_t total)>;

// An HTTP client. Calls are made on the main thread; completions and progress are delivered on
// the main thread (through MainThreadQueue), never from inside the call that started the request.
// After Cancel(id) returns, that request calls nothing back.
class IHttp {
public:
    virtual ~IHttp() = default;

    virtual HttpRequestId Send(HttpRequest request, HttpCompletion done) = 0;
    // Streams the body into `target`: written to a temp file beside it and renamed when complete,
    // so a failed, refused (non-2xx) or cancelled download leaves no file at `target` and an older
    // file there untouched. The response's body is empty.
    virtual HttpRequestId Download(HttpRequest request, std::filesystem::path target, HttpProgress progress,
                                   HttpCompletion done) = 0;
    virtual void Cancel(HttpRequestId id) = 0;

    HttpRequestId Get(std::string url, HttpCompletion done, std::vector<HttpHeader> headers = {});
    HttpRequestId PostRaw(std::string url, std::string body, std::string contentType, HttpCompletion done,
                          std::vector<HttpHeader> headers = {});
    HttpRequestId PostForm(std::string url, std::vector<HttpFormField> fields, HttpCompletion done,
                           std::vector<HttpHeader> headers = {});
    HttpRequestId PostMultipart(std::string url, std::vector<HttpFormField> fields, HttpFilePart file,
                                HttpCompletion done, std::vector<HttpHeader> headers = {});
    HttpRequestId DownloadFile(std::string url, std::filesystem::path target, HttpProgress progress,
                               HttpCompletion done, std::vector<HttpHeader> headers = {});
};
