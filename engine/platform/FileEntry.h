#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

// One row of Files::List.
struct FileEntry {
    std::string name;  // file name only
    std::filesystem::path path;
    bool isDirectory = false;
    std::uint64_t size = 0;  // bytes; 0 for directories
    std::chrono::system_clock::time_point lastWriteTime;
};
