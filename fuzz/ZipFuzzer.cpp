// The zip extractor on any archive bytes, unpacking into a fresh folder inside a fenced one. Whatever
// the archive says, nothing lands beside the target, nothing inside it is a link or special file, and
// it holds no more than the limits allow; a refusal says why.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "FuzzCheck.h"
#include "engine/files/ZipExtractor.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Base() {
    static const fs::path base = [] {
        const fs::path shm = "/dev/shm";
        fs::path b = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
                     ("brickmor-fuzz-zip-" + std::to_string(::getpid()));
        fs::remove_all(b);
        fs::create_directories(b);
        return b;
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path archive = Base() / "in.zip";
    const fs::path fence = Base() / "fence";
    const fs::path target = fence / "target";
    std::error_code ec;
    fs::remove_all(fence, ec);
    fs::create_directories(fence);
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    ZipExtractor::Limits limits;
    limits.maxEntries = 64;
    limits.maxTotalBytes = 1 << 20;
    limits.maxEntryBytes = 256 << 10;
    std::string error;
    const int result = ZipExtractor::Extract(archive, target, limits, &error);
    if (result != 0) FUZZ_CHECK(!error.empty());

    // Only the target beside the fence's own files.
    for (const auto& e : fs::directory_iterator(fence)) FUZZ_CHECK(e.path().filename() == "target");
    if (fs::exists(fs::symlink_status(target))) {
        FUZZ_CHECK(fs::is_directory(fs::symlink_status(target)));
        const fs::path real = fs::canonical(target);
        std::uintmax_t bytes = 0, entries = 0;
        for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it) {
            const fs::file_status st = it->symlink_status();
            FUZZ_CHECK(fs::is_regular_file(st) || fs::is_directory(st));
            const fs::path inside = fs::weakly_canonical(it->path());
            const auto rel = inside.lexically_relative(real);
            FUZZ_CHECK(!rel.empty() && *rel.begin() != "..");
            if (fs::is_regular_file(st)) {
                bytes += fs::file_size(it->path());
                ++entries;
            }
        }
        FUZZ_CHECK(bytes <= limits.maxTotalBytes);
        FUZZ_CHECK(entries <= limits.maxEntries);
    }
    // Nothing of an input outlives it (libFuzzer ends without running exit handlers).
    fs::remove_all(fence, ec);
    fs::remove(archive, ec);
    return 0;
}
