#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <chrono>
#include <cmath>
#include <thread>

#include <zlib.h>

#include "tests/engine/net/RelayServerFixture.h"

namespace fs = std::filesystem;

namespace {

// brickmor-relay on free loopback ports and game clients in their own processes, one role each.
class RelaySession : public RelayServerFixture {
protected:
    RelaySession() : RelayServerFixture("session-relay-") {}

    void TearDown() override {
        for (auto& c : clients) c->Send("quit");
        RelayServerFixture::TearDown();
        std::error_code ec;
        fs::remove(save, ec);
    }
    ChildProcess& Client(const std::string& nick) {
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{BRICKMOR_SESSION_CLIENT_EXE, address, uploadUrl}));
        ChildProcess& c = *clients.back();
        c.Send("connect " + nick);
        EXPECT_EQ(c.WaitFor("state ConnectedToLobby"), "state ConnectedToLobby");
        return c;
    }

    fs::path save;
};

TEST_F(RelaySession, AHostUploadsItsSaveAndOnlyTheRightPasswordJoinsThenStartLeadsEveryoneToTheDownload) {
    save = fs::temp_directory_path() / (storage.filename().string() + "-level.sav");
    gzFile gz = gzopen(save.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    const std::string level = R"({"Version":5,"MapName":"SpaceWorld"})";
    gzwrite(gz, level.data(), static_cast<unsigned>(level.size()));
    gzclose(gz);
    ChildProcess& host = Client("host");
    ChildProcess& guest = Client("guest");
    ChildProcess& other = Client("other");

    host.Send("create game s3cret " + save.string());
    ASSERT_EQ(host.WaitFor("state "), "state UploadingSave");
    ASSERT_EQ(host.WaitFor("state "), "state CreatingRoom");
    ASSERT_EQ(host.WaitFor("state "), "state CreatedRoom");

    guest.Send("join game wrong");
    EXPECT_EQ(guest.WaitFor("state "), "state JoiningRoom");
    EXPECT_EQ(guest.WaitFor("error "), "error join room failed wrong password");
    EXPECT_EQ(guest.WaitFor("state ConnectedToLobby"), "state ConnectedToLobby") << "back through the lobby";
    other.Send("join game s3cret");
    ASSERT_EQ(other.WaitFor("state JoinedRoom"), "state JoinedRoom");

    other.Send("props");
    const std::string props = other.WaitFor("props ");
    EXPECT_NE(props.find(" hash no "), std::string::npos) << props;
    const std::string prefix = "props saveurl ";
    const std::string url = props.substr(prefix.size(), props.find(" hash") - prefix.size());
    EXPECT_EQ(url.rfind(uploadUrl.substr(0, uploadUrl.find("/onlineplay")), 0), 0u) << url;
    other.Send("fetch " + save.string());
    EXPECT_EQ(other.WaitFor("fetched "), "fetched 200 same") << "the bytes as stored";

    host.Send("start");
    EXPECT_EQ(host.WaitFor("state DownloadingMap"), "state DownloadingMap");
    EXPECT_EQ(other.WaitFor("state DownloadingMap"), "state DownloadingMap");
    host.Send("props");
    EXPECT_NE(host.WaitFor("props ").find(" open no"), std::string::npos) << "start closes the room";
}

// A Root's motion between processes: the owner streams it through the relay and the other
// follows it, a little behind, and comes to rest where the owner stopped it.
TEST_F(RelaySession, AMovingRootIsFollowedInAnotherProcess) {
    save = fs::temp_directory_path() / (storage.filename().string() + "-motion.sav");
    gzFile gz = gzopen(save.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    const std::string level = R"({"Version":5,"MapName":"SpaceWorld"})";
    gzwrite(gz, level.data(), static_cast<unsigned>(level.size()));
    gzclose(gz);
    ChildProcess& host = Client("host");
    ChildProcess& guest = Client("guest");
    host.Send("create motion - " + save.string());
    ASSERT_EQ(host.WaitFor("state CreatedRoom"), "state CreatedRoom");
    guest.Send("join motion -");
    ASSERT_EQ(guest.WaitFor("state JoinedRoom"), "state JoinedRoom");
    host.Send("actor");
    const std::string owner = host.WaitFor("actor ").substr(6);
    host.Send("root 100001 " + owner);
    guest.Send("root 100001 " + owner);
    ASSERT_EQ(host.WaitFor("root made"), "root made");
    ASSERT_EQ(guest.WaitFor("root made"), "root made");
    host.Send("push 2");
    auto where = [](ChildProcess& p) {
        p.Send("where");
        const std::string line = p.WaitFor("at ");
        return line.size() > 3 ? std::stof(line.substr(3)) : -1.0f;
    };
    // Until the guest has seen the move (the stream starts a second after the groups).
    float followed = 0;
    for (int i = 0; i < 200 && followed < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        followed = where(guest);
    }
    const float ahead = where(host);
    EXPECT_GE(followed, 1) << "the guest follows";
    EXPECT_GT(ahead, followed) << "behind the owner";
    host.Send("push 0");
    float rested = 0, stopped = 0;
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stopped = where(host);
        rested = where(guest);
        if (std::fabs(rested - stopped) < 1e-3f && i > 20) break;
    }
    EXPECT_NEAR(rested, stopped, 1e-3f) << "at rest where the owner stopped";
}

}  // namespace
