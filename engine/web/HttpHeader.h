/*
 * Holds one header as plain name and value strings, unchecked here.
 */
#pragma once
#include <string>

struct HttpHeader {
    std::string name;
    std::string value;
};
