#pragma once
#include <string>

// A text field of a form or multipart body.
struct HttpFormField {
    std::string name;
    std::string value;
};
