// The save endpoint of brickmor-relay against slow and greedy uploaders on loopback: connections
// that never finish, a trickle that only resets the idle timer, one address filling the storage.
// Honest uploads from another loopback address (127.0.0.2) and, once the slow ones are cut, from the
// same one still land.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>
#include "tests/engine/net/GzipText.h"
#include "tests/engine/net/RelayServerFixture.h"

namespace fs = std::filesystem;

namespace {

class SaveEndpointHostile : public RelayServerFixture {
protected:
    SaveEndpointHostile() : RelayServerFixture("endpoint-hostile-") {}

    void SetUp() override {
        RelayServerFixture::SetUp();
        const auto hostStart = uploadUrl.find("//") + 2;
        const auto colon = uploadUrl.find(':', hostStart);
        port = std::stoi(uploadUrl.substr(colon + 1));
        std::string bytes;
        std::mt19937 rng(7);
        for (int i = 0; i < 400; ++i) bytes.push_back(char(rng()));
        save = storage.string() + "-save.gz";
        std::ofstream(save, std::ios::binary) << GzipText(bytes);
    }
    void TearDown() override {
        for (int fd : sockets) close(fd);
        fs::remove(save);
        RelayServerFixture::TearDown();
    }
    // Uploads the save from a loopback address; the answer's error, or "no answer" when curl got none.
    nlohmann::json Upload(const std::string& from) {
        std::string out;
        FILE* p = popen(("curl -s --max-time 5 --interface " + from + " -F 'uploaded_file=@" + save + "' " + uploadUrl).c_str(), "r");
        char buffer[4096];
        for (std::size_t n; p && (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        if (p) pclose(p);
        const auto j = nlohmann::json::parse(out, nullptr, false);
        return j.is_object() ? j : nlohmann::json{{"error", "no answer"}, {"url", ""}};
    }
    int Status(const std::string& url) {
        std::string out;
        FILE* p = popen(("curl -s -o /dev/null -w '%{http_code}' '" + url + "'").c_str(), "r");
        char buffer[64];
        for (std::size_t n; p && (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        if (p) pclose(p);
        return out.empty() ? 0 : std::stoi(out);
    }
    // A connection from 127.0.0.1 that has sent `text` and nothing more.
    int Open(const std::string& text) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(fd);
            return -1;
        }
        [[maybe_unused]] auto n = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        sockets.push_back(fd);
        return fd;
    }
    // Closed by the server: a read sees the end (or a reset) without waiting.
    static bool ClosedByServer(int fd) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
        char c;
        return recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
    }

    int port = 0;
    std::string save;
    std::vector<int> sockets;
};

class SlowUploads : public SaveEndpointHostile {
protected:
    SlowUploads() {
        relayArgs = {"--request-seconds", "2", "--min-upload-rate", "2048", "--upload-connections-per-address", "4"};
    }
};

TEST_F(SlowUploads, SlowConnectionsAreCutAndAnHonestUploadStillLands) {
    const std::string head = "POST /onlineplay/upload.php HTTP/1.1\r\nHost: x\r\n";
    std::vector<int> trickle;
    for (int i = 0; i < 3; ++i) trickle.push_back(Open(head));
    // One sends a body well above the minimum rate but never ends it: only the deadline cuts it.
    const int endless = Open(head + "Content-Type: application/octet-stream\r\nContent-Length: 100000000\r\n\r\n");
    for (int i = 0; i < 70; ++i) Open(head);  // past the per-address limit: closed at once
    EXPECT_EQ(Upload("127.0.0.2").value("error", "?"), "") << "another address is not held up";

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool trickleCut = false, endlessCut = false;
    double endlessAt = 0;
    const std::string chunk(3000, 'b');  // far above the minimum rate even when the loop runs slow
    while (Clock::now() - start < std::chrono::seconds(6) && !(trickleCut && endlessCut)) {
        // A byte now and then resets an idle timer, but not the rate or the deadline.
        for (int fd : trickle) [[maybe_unused]] auto n = send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (!endlessCut) [[maybe_unused]] auto n = send(endless, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        trickleCut = std::all_of(trickle.begin(), trickle.end(), ClosedByServer);
        if (!endlessCut && ClosedByServer(endless)) {
            endlessCut = true;
            endlessAt = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    EXPECT_TRUE(trickleCut) << "below the minimum rate";
    EXPECT_TRUE(endlessCut) << "past the request deadline";
    EXPECT_GT(endlessAt, 1.0) << "a request above the minimum rate runs until its deadline";
    EXPECT_EQ(Upload("127.0.0.1").value("error", "?"), "") << "the slow ones are gone";
}

class GreedyUploads : public SaveEndpointHostile {
protected:
    GreedyUploads() { relayArgs = {"--save-lifetime-seconds", "1", "--max-storage-per-address", "700"}; }
};

TEST_F(GreedyUploads, SavesExpireAndOneAddressHasAQuota) {
    const auto first = Upload("127.0.0.1");
    ASSERT_EQ(first.value("error", "?"), "");
    const std::string url = first.at("url");
    EXPECT_EQ(Status(url), 200);
    EXPECT_NE(Upload("127.0.0.1").value("error", ""), "") << "past this address's quota";
    EXPECT_EQ(Upload("127.0.0.2").value("error", "?"), "") << "another address has its own";

    const auto start = std::chrono::steady_clock::now();
    while (Status(url) == 200 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Status(url), 404) << "expired";
    EXPECT_FALSE(fs::exists(storage / url.substr(url.rfind('/') + 1)));
    EXPECT_EQ(Upload("127.0.0.1").value("error", "?"), "") << "the quota is free again";
}

}  // namespace
