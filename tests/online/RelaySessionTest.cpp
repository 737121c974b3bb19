#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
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

TEST_F(RelaySession, ALateJoinerOpensTheRunningGamesMapAndAnnouncesItselfOnceItHasLoaded) {
    save = fs::temp_directory_path() / (storage.filename().string() + "-late.sav");
    gzFile gz = gzopen(save.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    const std::string level = R"({"Version":5,"MapName":"SpaceWorld"})";
    gzwrite(gz, level.data(), static_cast<unsigned>(level.size()));
    gzclose(gz);
    ChildProcess& host = Client("host");
    ChildProcess& late = Client("late");
    host.Send("create running - " + save.string());
    ASSERT_EQ(host.WaitFor("state CreatedRoom"), "state CreatedRoom");
    host.Send("running CustomWorld not-installed-map Missing");
    host.Send("props");
    host.WaitFor("props ");
    // The change goes out on the host's connection, the join on another: let the relay take it first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    late.Send("join running -");
    EXPECT_EQ(late.WaitFor("panel "), "panel onlineplayRoomPanel");
    // The room panel and the map in the same frame: the next state seen is the opening map (states
    // are shown once a frame, so the joined room itself never shows).
    EXPECT_EQ(late.WaitFor("state "), "state OpeningMap");
    late.Send("maploaded");
    EXPECT_EQ(late.WaitFor("state "), "state GameStarted");
    EXPECT_EQ(host.WaitFor("ready "), "ready 2");
}

}  // namespace

