#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// Runs a Python snippet on Debian's interpreter (which has python3-msgpack) against `bytes`, which the
// snippet reads as the variable `data` (raw bytes). The snippet fails by raising; returns its exit code.
inline int RunPythonOnBytes(const std::vector<uint8_t>& bytes, const std::string& snippet) {
    const std::string base = ::testing::TempDir() + "/signals_" + std::to_string(::getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string bin = base + ".bin", py = base + ".py";
    std::ofstream(bin, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    std::ofstream(py) << "import msgpack, sys\n"
                      << "data = open(sys.argv[1], 'rb').read()\n"
                      << snippet << "\n";
    const int rc = std::system((std::string(BRICKMOR_PYTHON) + " " + py + " " + bin).c_str());
    std::remove(bin.c_str());
    std::remove(py.c_str());
    return rc;
}
