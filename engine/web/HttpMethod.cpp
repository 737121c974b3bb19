/*
 * Gives "POST" for Post and "GET" for anything else.
 */
#include "engine/web/HttpMethod.h"

const char* HttpMethodName(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }
