/*
 * Builds requests whose method, body kind and body members agree, so the sending code can switch
 * on bodyKind. Members a factory does not set keep their defaults, such as no headers and a
 * timeout of 0.
 */
#include "engine/web/HttpRequest.h"

#include <utility>

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::PostRaw(std::string url, std::string body, std::string contentType) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.bodyKind = HttpBodyKind::Raw;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

HttpRequest HttpRequest::PostForm(std::string url, std::vector<HttpFormField> fields) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.bodyKind = HttpBodyKind::Form;
    r.fields = std::move(fields);
    return r;
}

HttpRequest HttpRequest::PostMultipart(std::string url, std::vector<HttpFormField> fields, HttpFilePart file) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.bodyKind = HttpBodyKind::Multipart;
    r.fields = std::move(fields);
    // files is a list; this factory fills in one entry.
    r.files.push_back(std::move(file));
    return r;
}
