// A blueprint picture at 1920 x 1080 carrying a 1 MB payload: writing it (bit embedding and PNG
// encoding) and reading it back (exact PNG decoding and bit extraction), in ms, each against libpng
// encoding or decoding the same pixels alone.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/BenchRatios.h"
#include "engine/render/Texture2D.h"
#include "saves/BlueprintPicture.h"
#include "saves/BlueprintScreenshotRecorder.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A sky-like gradient, as a screenshot would mostly be.
const Texture2D& Screenshot() {
    // Built on the first call and shared by reference afterwards, so both write benchmarks start
    // from the same pixels.
    static Texture2D shot = [] {
        Texture2D t(kWidth, kHeight, false);
        std::vector<Color32> px(size_t(kWidth) * kHeight);
        // No channel wraps past 255: at the last row (y = 1079) red is 80 + 134 = 214 and green
        // 120 + 107 = 227, and at the last column (x = 1919) blue is 200 + 47 = 247.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                px[size_t(y) * kWidth + x] = Color32(uint8_t(80 + y / 8), uint8_t(120 + y / 10), uint8_t(200 + x / 40), 255);
        t.SetPixels32(px);
        return t;
    }();
    return shot;
}

const std::vector<uint8_t>& Payload() {
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(size_t(1) << 20);
        // The fixed seed gives the same 1,048,576 bytes on every run, so timings of different runs
        // compare the same work.
        std::mt19937 rng(11);
        for (uint8_t& v : b) v = uint8_t(rng());  // compressed data looks like noise
        return b;
    }();
    return bytes;
}

const std::vector<uint8_t>& Picture() {
    static std::vector<uint8_t> png = BlueprintScreenshotRecorder::EncodePicture(Screenshot(), Payload());
    return png;
}

std::vector<uint8_t> LibpngEncode(const Color32* pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    // A negative stride tells libpng that the buffer starts with the bottom row. The macro yields
    // an unsigned value from the format and width set above, so it is cast before the sign is
    // changed: 4 x 1920 becomes -7680.
    const png_int_32 stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With a null buffer the call only reports the size needed; the second call writes into a
    // buffer of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels, stride, nullptr);
    // The second call sets `size` to the bytes really written, so any spare tail is cut off.
    out.resize(size);
    return out;
}

void BM_Write_Ours(benchmark::State& state) {
    for (auto _ : state) {
        auto png = BlueprintScreenshotRecorder::EncodePicture(Screenshot(), Payload());
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_Write_Ours)->Unit(benchmark::kMillisecond);

// The same (already embedded) pixels through libpng's encoder alone.
void BM_Write_Libpng(benchmark::State& state) {
    std::vector<Color32> pixels = Screenshot().GetPixels32();
    // Embedding runs before the timed loop, so its cost counts only in BM_Write_Ours.
    BlueprintPicture::Embed(pixels, BlueprintPicture::MakeBlock(Payload()));
    for (auto _ : state) {
        auto png = LibpngEncode(pixels.data());
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_Write_Libpng)->Unit(benchmark::kMillisecond);

void BM_Read_Ours(benchmark::State& state) {
    // Encoded before the loop starts, so that only decoding is timed.
    const auto& png = Picture();
    for (auto _ : state) {
        std::string error;
        auto picture = BlueprintPicture::DecodePng(png, error);
        auto payload = picture ? BlueprintPicture::Extract(picture->pixels) : std::nullopt;
        // A failed decode leaves `payload` empty and ends up here too. Only the length is
        // compared, which keeps the check cheap inside the timed loop.
        if (!payload || payload->size() != Payload().size()) state.SkipWithError("payload not read back");
        benchmark::DoNotOptimize(payload);
    }
}
BENCHMARK(BM_Read_Ours)->Unit(benchmark::kMillisecond);

void BM_Read_Libpng(benchmark::State& state) {
    const auto& png = Picture();
    // Allocated once outside the loop; libpng writes width x height RGBA pixels into it, so it
    // must match the picture's size.
    std::vector<Color32> pixels(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        // Must stand between the two calls: begin_read fills in the file's own format, and
        // finish_read converts to the one set here.
        image.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        png_image_free(&image);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_Read_Libpng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("Blueprint picture, 1 MB payload at %d x %d; our time over libpng's alone (1 = as fast):\n", kWidth,
                kHeight);
    // The names must equal those of the registered functions; if either has no result, as when a
    // filter left it out, no line is printed. The last argument picks real time: 30 ms over 20 ms
    // prints 1.500.
    reporter.PrintRatio("write: embed + encode vs libpng encode", "BM_Write_Ours", "BM_Write_Libpng", false);
    reporter.PrintRatio("read: exact decode + extract vs libpng decode", "BM_Read_Ours", "BM_Read_Libpng", false);
    return 0;
}
