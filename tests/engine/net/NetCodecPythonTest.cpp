/*
 * Encodes one array of mixed values with NetCodec and has a Python process read it with the
 * msgpack package, so the format is checked by a second reader. Bytes and script go through
 * temporary files, and the script's output is the verdict: "ok" alone means that its assertions
 * held.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/net/NetCodec.h"

namespace {

// Python's msgpack reads our content: plain types as themselves, the rest as ext with our codes.
TEST(NetCodecPython, PlainMessagePackReadsOurContent) {
    // The script checks elements by index, v[0] to v[9], so a change of order here has to be made
    // there too.
    const NetValue value(NetArray{
        NetValue(std::int32_t(-7)), NetValue(1.0f), NetValue(0.25), NetValue("tekst"), NetValue(NetBytes{1, 2}),
        NetValue(NetMap{{"k", NetValue(true)}}), NetValue(), NetValue(std::uint8_t(5)), NetValue(NetStringArray{}),
        NetValue(Vector3(1, 2, 3))});
    const NetBytes bytes = NetCodec::Encode(value);
    const auto dir = std::filesystem::temp_directory_path();
    // The process id keeps test runs at the same time from writing over each other's files.
    const auto file = dir / ("netcodec-" + std::to_string(getpid()) + ".bin");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before Python opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string script =
        "import msgpack, struct, sys\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "v = msgpack.unpackb(data, raw=False, ext_hook=lambda c, b: ('ext', c, b.hex()))\n"
        "assert v[0] == -7 and v[2] == 0.25 and v[3] == 'tekst' and v[4] == b'\\x01\\x02', v\n"
        "assert v[5] == {'k': True} and v[6] is None, v\n"
        "assert data[data.index(b'\\xca'):][:5] == b'\\xca' + struct.pack('>f', 1.0), 'float32 kept'\n"
        "assert v[1] == 1.0 and isinstance(v[1], float), v\n"
        "assert v[7] == ('ext', 1, '05'), v[7]\n"
        "assert v[8] == ('ext', 6, '00000000'), v[8]\n"
        "assert v[9][0] == 'ext' and v[9][1] == 7 and struct.unpack('<3f', bytes.fromhex(v[9][2])) == (1, 2, 3), v[9]\n"
        "print('ok')\n";
    const auto scriptFile = dir / ("netcodec-" + std::to_string(getpid()) + ".py");
    std::ofstream(scriptFile) << script;
    std::string out;
    // Errors are merged into the output, so a failed assertion shows its traceback in the
    // comparison below.
    FILE* p = popen((std::string(BRICKMOR_PYTHON) + " " + scriptFile.string() + " " + file.string() + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buffer[512];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
    std::filesystem::remove(file);
    std::filesystem::remove(scriptFile);
    EXPECT_EQ(out, "ok\n");
}

}  // namespace
