/*
 * Lets a test check bytes with Python and not with the code that produced them: RunPythonOn hands
 * over blobs as files and returns the printed text, and ReadBytes fetches what a script wrote
 * itself.
 */
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/NetValue.h"

// Runs a Python script (Debian's interpreter) with files holding `blobs` as its arguments and
// returns what it printed, stderr included.
inline std::string RunPythonOn(const std::string& script, const std::vector<NetBytes>& blobs) {
    const auto dir = std::filesystem::temp_directory_path();
    // The process id keeps test programs running side by side apart; calls within one process
    // reuse the names and must not overlap.
    const std::string stem = "brickmor-py-" + std::to_string(getpid()) + "-";
    std::string args;
    std::vector<std::filesystem::path> files;
    for (size_t i = 0; i < blobs.size(); ++i) {
        files.push_back(dir / (stem + std::to_string(i) + ".bin"));
        // The unnamed stream closes at the end of the statement, so the bytes are on file before
        // Python starts.
        std::ofstream(files.back(), std::ios::binary)
            .write(reinterpret_cast<const char*>(blobs[i].data()), std::streamsize(blobs[i].size()));
        // Blob i becomes sys.argv[i + 1].
        args += " '" + files.back().string() + "'";
    }
    files.push_back(dir / (stem + "script.py"));
    std::ofstream(files.back()) << script;
    std::string out;
    FILE* p = popen((std::string(BRICKMOR_PYTHON) + " '" + files.back().string() + "'" + args + " 2>&1").c_str(), "r");
    if (!p) return "popen failed";
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    // Waits for Python to end, so the files are removed only afterwards.
    pclose(p);
    for (const auto& f : files) std::filesystem::remove(f);
    return out;
}

// Reads a file that a Python script wrote.
inline NetBytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return NetBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
