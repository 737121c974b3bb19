/*
 * Runs WebImage over a table of five addresses through a fake client and checks which of them end
 * as a texture on the target Image. A case gets its own object and three frames, and the requests
 * made and the cache folder are checked at the end.
 */
#include <filesystem>
#include <fstream>

#include "app/catalogues/CatalogueSettings.h"
#include "app/catalogues/WebImage.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/ImageCodec.h"
#include "engine/ui/Image.h"
#include "engine/web/FakeHttp.h"
#include "tests/app/shell/ShellFixture.h"

namespace fs = std::filesystem;

namespace {

class WebImageTest : public ShellFixture {
protected:
    void TearDown() override {
        // The fake client is a local of the test body and gone by now, so queued callbacks and the
        // pointer to it are dropped before the base fixture tears down.
        MainThreadQueue::Clear();
        CatalogueSettings::Http = nullptr;
        ShellFixture::TearDown();
    }
    static std::string Png(int w, int h) {
        std::vector<Color32> pixels(std::size_t(w) * h, Color32(10, 200, 30, 255));
        const auto bytes = detail::EncodePng(w, h, pixels.data());
        return std::string(bytes.begin(), bytes.end());
    }
};

}  // namespace

TEST_F(WebImageTest, PicturesAreFetchedOverHttpOnlyAndCheckedBeforeDecoding) {
    FakeHttp http;
    CatalogueSettings::Http = &http;
    http.SetResponse(HttpMethod::Get, "http://127.0.0.1:9/ok.png", HttpResponse{200, Png(8, 4), {}, {}});
    http.SetResponse(HttpMethod::Get, "http://127.0.0.1:9/big.png", HttpResponse{200, std::string(WebImage::kMaxBytes + 1, 'x'), {}, {}});
    // A header that announces a picture far past the side cap.
    std::string huge = Png(1, 1);
    // A PNG has 8 signature bytes, then 4 for the chunk length and 4 for its type, so the
    // big-endian width starts at byte 16. Width 1 becomes 0x7f000001, over two thousand million,
    // while the data still holds one pixel.
    huge[16] = 0x7f;  // width's top byte
    http.SetResponse(HttpMethod::Get, "http://127.0.0.1:9/huge.png", HttpResponse{200, huge, {}, {}});

    struct Case {
        const char* url;
        bool shown;
    } cases[] = {{"http://127.0.0.1:9/ok.png", true},
                 {"http://127.0.0.1:9/big.png", false},
                 {"http://127.0.0.1:9/huge.png", false},
                 {"file:///etc/hosts", false},
                 {"", false}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Picture");
        auto* image = go->AddComponent<Image>();
        auto* web = go->AddComponent<WebImage>();
        web->Target = Ref<Image>(image);
        web->Url = c.url;
        // The component was added before Target and Url were set; switching it off and on enables
        // it again with both in place.
        web->SetEnabled(false);
        web->SetEnabled(true);
        for (int i = 0; i < 3; ++i) Engine::Step(0.02f);
        EXPECT_EQ(image->texture() != nullptr, c.shown) << c.url;
        if (c.shown) {
            EXPECT_EQ(image->texture()->width(), 8) << c.url;
        }
        DestroyImmediate(go);
    }
    // The file address and the empty one must not even have reached the client.
    for (const auto& r : http.requests()) EXPECT_TRUE(r.request.url.starts_with("http://")) << r.request.url;

    WebImage::ClearCache();
    EXPECT_TRUE(fs::is_empty(WebImage::CacheFolder()));
}
