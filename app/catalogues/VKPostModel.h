#pragma once

#include <string>
#include <vector>

// One post of the news feed as the list holds it.
struct VKPostModel {
    std::string id;
    std::string author;
    std::vector<std::string> images;
    std::string doc;
};
