/*
 * Lists the request methods and declares their conversion to text.
 */
#pragma once

enum class HttpMethod {
    Get,
    Post,
};

const char* HttpMethodName(HttpMethod method);  // "GET", "POST"
