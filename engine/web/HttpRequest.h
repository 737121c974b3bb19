#pragma once
#include <string>
#include <vector>

#include "engine/web/HttpBodyKind.h"
#include "engine/web/HttpFilePart.h"
#include "engine/web/HttpFormField.h"
#include "engine/web/HttpHeader.h"
#include "engine/web/HttpMethod.h"

// One request. Only http and https URLs are fetched; header names and values may not hold line breaks.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    HttpBodyKind bodyKind = HttpBodyKind::None;
    std::string body;
    std::string contentType;
    std::vector<HttpFormField> fields;
    std::vector<HttpFilePart> files;
    long timeoutSeconds = 0;  // 0: the client's default

    static HttpRequest Get(std::string url);
    static HttpRequest PostRaw(std::string url, std::string body, std::string contentType);
    static HttpRequest PostForm(std::string url, std::vector<HttpFormField> fields);
    static HttpRequest PostMultipart(std::string url, std::vector<HttpFormField> fields, HttpFilePart file);
};
