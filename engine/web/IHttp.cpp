/*
 * Builds the convenience calls on top of the two virtual ones. Each helper lets the matching
 * HttpRequest factory set method, URL and body, attaches the extra headers, and hands the request
 * to Send, or to Download for DownloadFile. Nothing is checked here; the id and the callbacks come
 * from the implementing client.
 */
#include "engine/web/IHttp.h"

#include <utility>

HttpRequestId IHttp::Get(std::string url, HttpCompletion done, std::vector<HttpHeader> headers) {
    HttpRequest r = HttpRequest::Get(std::move(url));
    // Replaces the whole list, which loses nothing because the factories leave headers empty.
    r.headers = std::move(headers);
    return Send(std::move(r), std::move(done));
}

HttpRequestId IHttp::PostRaw(std::string url, std::string body, std::string contentType, HttpCompletion done,
                             std::vector<HttpHeader> headers) {
    HttpRequest r = HttpRequest::PostRaw(std::move(url), std::move(body), std::move(contentType));
    r.headers = std::move(headers);
    return Send(std::move(r), std::move(done));
}

HttpRequestId IHttp::PostForm(std::string url, std::vector<HttpFormField> fields, HttpCompletion done,
                              std::vector<HttpHeader> headers) {
    HttpRequest r = HttpRequest::PostForm(std::move(url), std::move(fields));
    r.headers = std::move(headers);
    return Send(std::move(r), std::move(done));
}

HttpRequestId IHttp::PostMultipart(std::string url, std::vector<HttpFormField> fields, HttpFilePart file,
                                   HttpCompletion done, std::vector<HttpHeader> headers) {
    HttpRequest r = HttpRequest::PostMultipart(std::move(url), std::move(fields), std::move(file));
    r.headers = std::move(headers);
    return Send(std::move(r), std::move(done));
}

// Takes no timeout; a caller that needs one fills in an HttpRequest and calls Download.
HttpRequestId IHttp::DownloadFile(std::string url, std::filesystem::path target, HttpProgress progress,
                                  HttpCompletion done, std::vector<HttpHeader> headers) {
    HttpRequest r = HttpRequest::Get(std::move(url));
    r.headers = std::move(headers);
    return Download(std::move(r), std::move(target), std::move(progress), std::move(done));
}
