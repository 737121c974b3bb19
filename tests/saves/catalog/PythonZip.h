#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// The bytes of a zip archive made by Python's zipfile (Debian's interpreter), from statements on the
// open archive `z`; `work` holds the helper files for the moment.
inline std::string PythonZip(const std::filesystem::path& work, const std::string& entries) {
    const std::filesystem::path script = work / "zip.py", out = work / "made.zip";
    std::ofstream(script) << "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                          << entries << "\nz.close()\n";
    const std::string command = std::string(BRICKMOR_PYTHON) + " " + script.string() + " " + out.string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    in.close();
    std::filesystem::remove(out);
    std::filesystem::remove(script);
    return s.str();
}
