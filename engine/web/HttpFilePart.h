#pragma once
#include <string>

// The file of a multipart body (a room save upload, a screenshot...).
struct HttpFilePart {
    std::string fieldName = "file";
    std::string fileName;
    std::string contentType = "application/octet-stream";
    std::string data;  // the bytes
};
