#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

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

// Players in their own processes, each on its build scene: what the host places, switches, wires,
// paints, decorates and removes shows at the guest at once and, for what comes after its arrival, at
// a late joiner.
TEST_F(RelaySession, WhatTheHostBuildsShowsAtTheOtherPlayers) {
    const std::string groundGuid = "6f9619ff-8b86-d011-b42d-00cf4fc964ff";
    ChildProcess& host = Client("host");
    ChildProcess& guest = Client("guest");
    for (ChildProcess* p : {&host, &guest}) {
        p->Send("scene " + groundGuid);
        ASSERT_EQ(p->WaitFor("scene ", 120), "scene ready");
    }
    host.Send("room create r");
    ASSERT_EQ(host.WaitFor("in room "), "in room 1");
    guest.Send("room join r");
    ASSERT_EQ(guest.WaitFor("in room "), "in room 2");

    // Asks until the answer comes (events take a service step or two to arrive).
    const auto shows = [](ChildProcess& p, const std::string& guid, const char* answer) {
        for (int i = 0; i < 40; ++i) {
            p.Send("has " + guid);
            if (p.WaitFor("has " + guid) == "has " + guid + answer) return true;
            usleep(50000);
        }
        return false;
    };
    const std::string prefix = "placed ";
    host.Send("place Switch -8 50");
    const std::string placed = host.WaitFor(prefix);
    ASSERT_EQ(placed.size(), prefix.size() + 36) << "the host placed one item: " << placed;
    const std::string first = placed.substr(prefix.size());
    EXPECT_TRUE(shows(guest, first, " yes"));
    host.Send("toggle Switch -8 50");
    ASSERT_EQ(host.WaitFor("toggled"), "toggled");
    const auto state = [](ChildProcess& p, const std::string& guid, const char* answer) {
        for (int i = 0; i < 40; ++i) {
            p.Send("switch " + guid);
            if (p.WaitFor("switch " + guid) == "switch " + guid + answer) return true;
            usleep(50000);
        }
        return false;
    };
    EXPECT_TRUE(state(host, first, " on"));
    EXPECT_TRUE(state(guest, first, " on")) << "the switch turned at the guest too";

    ChildProcess& late = Client("late");
    late.Send("scene " + groundGuid);
    ASSERT_EQ(late.WaitFor("scene ", 120), "scene ready");
    late.Send("room join r");
    ASSERT_EQ(late.WaitFor("in room "), "in room 3");
    host.Send("place Pixel -4 50");
    const std::string line = host.WaitFor(prefix);
    ASSERT_EQ(line.size(), prefix.size() + 36) << line;
    const std::string second = line.substr(prefix.size());
    EXPECT_TRUE(shows(guest, second, " yes"));
    EXPECT_TRUE(shows(late, second, " yes"));

    host.Send("wire " + first + " " + second);
    ASSERT_EQ(host.WaitFor("wired "), "wired yes");
    const auto linked = [&](ChildProcess& p) {
        for (int i = 0; i < 40; ++i) {
            p.Send("linked " + first + " " + second);
            if (p.WaitFor("linked " + first) == "linked " + first + " yes") return true;
            usleep(50000);
        }
        return false;
    };
    EXPECT_TRUE(linked(guest));

    // Paint and a tile on the second item: the guest and the late joiner show the host's looks.
    host.Send("looks " + second);
    const std::string plain = host.WaitFor("looks ");
    host.Send("place PaintOrange -4 50");
    host.WaitFor("placed ");
    host.Send("place SquareTile -4 50");
    host.WaitFor("placed ");
    host.Send("looks " + second);
    const std::string looks = host.WaitFor("looks ");
    EXPECT_NE(looks, plain) << "painted and decorated at the host";
    EXPECT_NE(looks.find("decorations 1"), std::string::npos) << looks;
    const auto same = [&](ChildProcess& p) {
        for (int i = 0; i < 40; ++i) {
            p.Send("looks " + second);
            if (p.WaitFor("looks ") == looks) return true;
            usleep(50000);
        }
        return false;
    };
    EXPECT_TRUE(same(guest));
    EXPECT_TRUE(same(late));

    host.Send("remove Switch -8 50");
    ASSERT_NE(host.WaitFor("removed "), "");
    EXPECT_TRUE(shows(guest, first, " no"));
    EXPECT_TRUE(shows(host, first, " no"));
}

}  // namespace
