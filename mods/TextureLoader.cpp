/*
 * Loads picture files into textures, choosing the reader by file extension. PNG and JPG bytes go
 * to Texture2D::LoadImage, while TGA and DDS headers are parsed here and their pixels handed over
 * as Color32 arrays. Each reader checks the declared size against its limits or the data at hand
 * before it builds the picture. Failures are logged, and a DDS failure still yields a small
 * placeholder texture.
 */
#include "mods/TextureLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/DxtDecoder.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr std::size_t kTgaHeader = 18;
// The four-byte magic plus the 124-byte header; the compressed blocks follow.
constexpr std::size_t kDdsHeader = 128;

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char holds for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The file's bytes when it is not larger than the loader takes.
std::optional<std::vector<std::uint8_t>> ReadCapped(const std::string& path, std::string* error) {
    std::error_code ec;
    // The error_code overload reports a failure through `ec` instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        if (error) *error = ec.message();
        return std::nullopt;
    }
    if (size > TextureLoader::kMaxFileBytes) {
        if (error) *error = "file too large";
        return std::nullopt;
    }
    return Files::ReadAllBytes(path, error);
}

}  // namespace

std::shared_ptr<Texture2D> TextureLoader::LoadTexture(const std::string& path, bool normalMap) {
    if (!Files::IsFile(path)) return nullptr;
    const std::string ext = LowerExtension(path);
    std::shared_ptr<Texture2D> texture;
    if (ext == ".png" || ext == ".jpg") {
        std::string error;
        const auto bytes = ReadCapped(path, &error);
        texture = std::make_shared<Texture2D>(1, 1);
        // The test of `bytes` comes first because the second half dereferences it; whichever step
        // fails has filled `error` for the log.
        if (!bytes || !texture->LoadImage(*bytes, &error)) {
            Debug::LogError("texture could not be loaded : " + path + ": " + error);
            return nullptr;
        }
        texture->SetName(FileName(path));
    } else if (ext == ".dds") {
        texture = LoadDDSManual(path);
    } else if (ext == ".tga") {
        texture = LoadTGA(path);
    } else {
        Debug::Log("texture not supported : " + path);
        return nullptr;
    }
    // The swizzle also runs on the placeholder that LoadDDSManual returns for a bad file.
    if (texture && normalMap) SetNormalMap(*texture);
    return texture;
}

std::shared_ptr<Texture2D> TextureLoader::LoadTGA(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Debug::LogError("TGA texture could not be opened: " + path);
        return nullptr;
    }
    auto texture = LoadTGA(file);
    if (texture) texture->SetName(FileName(path));
    return texture;
}

std::shared_ptr<Texture2D> TextureLoader::LoadTGA(std::istream& stream) {
    // Seeking to the end gives the length, which is later compared with what the header promises.
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    std::uint8_t header[kTgaHeader] = {};
    stream.seekg(0, std::ios::beg);
    if (size < std::streamoff(kTgaHeader) || !stream.read(reinterpret_cast<char*>(header), kTgaHeader)) {
        Debug::LogError("TGA texture is too short.");
        return nullptr;
    }
    // Little-endian, low byte first: bytes 0 and 2 give 512. The cast to a signed 16-bit value
    // turns 0x8000 and above negative, and the range test below rejects those.
    const int width = std::int16_t(header[12] | (header[13] << 8));
    const int height = std::int16_t(header[14] | (header[15] << 8));
    const int bits = header[16];
    if (bits != 24 && bits != 32) {
        Debug::LogError("TGA texture had non 32/24 bit depth.");
        return nullptr;
    }
    if (width < 1 || height < 1 || width > kMaxTgaSide || height > kMaxTgaSide) {
        Debug::LogError("TGA texture has a size outside 1.." + std::to_string(kMaxTgaSide) + ".");
        return nullptr;
    }
    const std::size_t bytesPerPixel = std::size_t(bits / 8);
    // A 256 x 256 picture at 24 bits needs 196608 bytes, so the stream must hold at least 196626
    // with the header. The side limit keeps the product at 268435456 bytes or less.
    const std::size_t pixelBytes = std::size_t(width) * std::size_t(height) * bytesPerPixel;
    // Tested before the buffer is allocated, so a tiny file claiming a huge picture costs no
    // memory.
    if (std::uint64_t(size) < kTgaHeader + pixelBytes) {
        Debug::LogError("TGA texture ends before its pixels.");
        return nullptr;
    }
    std::vector<std::uint8_t> data(pixelBytes);
    if (!stream.read(reinterpret_cast<char*>(data.data()), std::streamsize(pixelBytes))) {
        Debug::LogError("TGA texture ends before its pixels.");
        return nullptr;
    }
    // File order is bottom row first, the order Texture2D keeps.
    std::vector<Color32> pixels(std::size_t(width) * height);
    const std::uint8_t* p = data.data();
    for (Color32& c : pixels) {
        // The file stores blue, green, red: bytes 10, 20, 30 become (30, 20, 10, 255), and a
        // 32-bit pixel brings its own alpha.
        c = {p[2], p[1], p[0], bits == 32 ? p[3] : std::uint8_t(255)};
        p += bytesPerPixel;
    }
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> TextureLoader::LoadDDSManual(const std::string& path) {
    std::string error;
    const auto bytes = ReadCapped(path, &error);
    // Every failure leaves through here, so callers get a texture they can use without a null
    // test.
    const auto fail = [&](const std::string& why) {
        Debug::LogError("Error: Could not load DDS");
        Debug::Log("DDS " + path + ": " + why);
        return std::make_shared<Texture2D>(8, 8);
    };
    if (!bytes) return fail(error);
    const std::vector<std::uint8_t>& b = *bytes;
    // The length test must come first, since the header bytes are indexed directly from here on.
    // Byte 4 is the low byte of the header's own size field, 124 in a DDS file.
    if (b.size() < kDdsHeader || b[4] != 124) return fail("Invalid DDS DXTn texture. Unable to read");
    // Height precedes width in a DDS header, low byte first: 0 and 2 give 512.
    const int height = b[12] + 256 * b[13];
    const int width = b[16] + 256 * b[17];
    // Byte 87 is the last character of the four-character code, the '1' of "DXT1"; any other value
    // selects DXT5.
    const auto format = b[87] == '1' ? DxtDecoder::Format::DXT1 : DxtDecoder::Format::DXT5;
    const auto pixels = DxtDecoder::Decode(format, width, height, std::span(b).subspan(kDdsHeader));
    if (!pixels) return fail("size " + std::to_string(width) + " x " + std::to_string(height) + " or data too short");
    auto texture = std::make_shared<Texture2D>(width, height, false);
    texture->SetPixels32(*pixels);
    texture->Apply(false);
    texture->SetName(FileName(path));
    return texture;
}

void TextureLoader::SetNormalMap(Texture2D& texture) {
    std::vector<Color32> pixels = texture.GetPixels32();
    // The right side is built in full before the assignment, so the old red reaches alpha: (200,
    // 100, 255, 255) becomes (100, 100, 255, 200).
    for (Color32& c : pixels) c = {c.g, c.g, c.b, c.r};
    texture.SetPixels32(pixels);
}
