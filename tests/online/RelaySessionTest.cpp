#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>

#include <unistd.h>

#include <zlib.h>

#include "saves/ExampleSave.h"
#include "saves/SaveJson.h"
#include "tests/engine/net/RelayServerFixture.h"

namespace fs = std::filesystem;

namespace {

// brickmor-relay on free loopback ports and game clients in their own processes, one role each.
class RelaySession : public RelayServerFixture {
protected:
    RelaySession() : RelayServerFixture("session-relay-") {}

    void TearDown() override {
        // What each player printed, to read a failure by.
        if (HasFailure())
            for (size_t i = 0; i < clients.size(); ++i)
                for (const std::string& line : clients[i]->seen()) std::cerr << "client " << i << ": " << line << "\n";
        for (auto& c : clients) c->Send("quit");
        RelayServerFixture::TearDown();
        std::error_code ec;
        fs::remove(save, ec);
        for (const fs::path& dir : dataDirs) fs::remove_all(dir, ec);
    }
    ChildProcess& Client(const std::string& nick) {
        dataDirs.push_back(fs::temp_directory_path() / (storage.filename().string() + "-" + nick));
        fs::create_directories(dataDirs.back());
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{BRICKMOR_SESSION_CLIENT_EXE, address, uploadUrl, dataDirs.back().string()}));
        ChildProcess& c = *clients.back();
        c.Send("connect " + nick);
        EXPECT_EQ(c.WaitFor("state ConnectedToLobby"), "state ConnectedToLobby");
        return c;
    }
    static bool Saw(const ChildProcess& c, const std::string& prefix) {
        return std::any_of(c.seen().begin(), c.seen().end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    // `bytes` gzipped as the room's save, named after the test's storage and `suffix`.
    void WriteSave(const std::string& suffix, std::string_view bytes) {
        save = fs::temp_directory_path() / (storage.filename().string() + suffix);
        gzFile gz = gzopen(save.c_str(), "wb");
        ASSERT_NE(gz, nullptr);
        gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size()));
        gzclose(gz);
    }
    // Asks `question` until the answer starting with `prefix` is `want` (events take a service
    // step or two to arrive).
    static bool Eventually(ChildProcess& p, const std::string& question, const std::string& prefix,
                           const std::string& want, int tries = 40) {
        for (int i = 0; i < tries; ++i) {
            p.Send(question);
            if (p.WaitFor(prefix) == want) return true;
            usleep(50000);
        }
        return false;
    }

    fs::path save;
    std::vector<fs::path> dataDirs;
};

// The whole road with the example level as the room's save: host (actor 1), a joiner (actor 2) and a
// guest (actor 3) whose save never arrives.
TEST_F(RelaySession, AHostedGameGoesFromThePasswordToPlayEveryClientLoadingTheSameNumberedRoots) {
    ASSERT_NO_FATAL_FAILURE(WriteSave("-level.sav", ExampleSave::Example));
    const auto level = SaveJson::ReadLevelSave(ExampleSave::Example);
    ASSERT_TRUE(level) << level.error;
    std::string numbered = "roots";
    for (size_t id = 1; id <= level.value->DynamicRoots.size(); ++id) numbered += " " + std::to_string(id);

    ChildProcess& host = Client("host");
    ChildProcess& other = Client("other");
    ChildProcess& guest = Client("guest");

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
    guest.Send("join game s3cret");
    ASSERT_EQ(guest.WaitFor("state JoinedRoom", 30), "state JoinedRoom") << "the right password joins";

    other.Send("props");
    const std::string props = other.WaitFor("props ");
    EXPECT_NE(props.find(" hash no "), std::string::npos) << props;
    EXPECT_NE(props.find(" started no "), std::string::npos) << props;
    const std::string prefix = "props saveurl ";
    const std::string url = props.substr(prefix.size(), props.find(" hash") - prefix.size());
    EXPECT_EQ(url.rfind(uploadUrl.substr(0, uploadUrl.find("/onlineplay")), 0), 0u) << url;
    other.Send("fetch " + save.string());
    EXPECT_EQ(other.WaitFor("fetched "), "fetched 200 same") << "the bytes as stored";

    guest.Send("hold");
    host.Send("start");
    EXPECT_EQ(host.WaitFor("state DownloadingMap"), "state DownloadingMap");
    EXPECT_EQ(other.WaitFor("state DownloadingMap"), "state DownloadingMap");
    EXPECT_EQ(guest.WaitFor("state DownloadingMap"), "state DownloadingMap");
    host.Send("props");
    EXPECT_NE(host.WaitFor("props ").find(" open no "), std::string::npos) << "start closes the room";

    // Both players that get the save number its Roots alike, in load order.
    EXPECT_EQ(host.WaitFor("roots", 120), numbered);
    EXPECT_EQ(other.WaitFor("roots", 120), numbered);
    EXPECT_EQ(host.WaitFor("state "), "state SaveLoaded");
    EXPECT_EQ(other.WaitFor("state "), "state SaveLoaded");

    // The guest never reports: the master's timeout closes its connection and the game starts.
    EXPECT_EQ(guest.WaitFor("disconnected", 120), "disconnected");
    EXPECT_EQ(host.WaitFor("state ", 60), "state GameStarted");
    EXPECT_EQ(other.WaitFor("state ", 60), "state GameStarted");
    EXPECT_TRUE(Saw(other, "event 2 from 1"));
    EXPECT_FALSE(Saw(guest, "state SaveLoaded"));

    host.Send("props");
    const std::string started = host.WaitFor("props ");
    EXPECT_NE(started.find(" open yes "), std::string::npos) << started;
    EXPECT_NE(started.find(" started yes "), std::string::npos) << started;
    other.Send("ground");
    const std::string ground = other.WaitFor("ground ");
    EXPECT_NE(ground, "ground -");
    EXPECT_EQ(started.substr(started.find(" ground ") + 1), ground) << "the ground Root's GUID, the same everywhere";
    host.Send("roots");
    EXPECT_EQ(host.WaitFor("roots"), "roots 0" + numbered.substr(5)) << "the ground is 0";

    // Two checks from the master, one summary a Root, that find nothing wrong get no answer.
    const std::string check = "event 45 from 1 summaries " + std::to_string(level.value->DynamicRoots.size() + 1);
    EXPECT_EQ(other.WaitFor("event 45 from 1", 60), check);
    EXPECT_EQ(other.WaitFor("event 45 from 1", 60), check);
    host.Send("actor");
    EXPECT_EQ(host.WaitFor("actor "), "actor 1");
    for (const char* answer : {"event 46 ", "event 51 ", "event 66 ", "event 71 "}) EXPECT_FALSE(Saw(host, answer)) << answer;

    // The joiner's own Roots come from its range; a group it takes passes back to the master when it leaves.
    other.Send("actor");
    EXPECT_EQ(other.WaitFor("actor "), "actor 2");
    other.Send("build");
    EXPECT_EQ(other.WaitFor("built "), "built 200000");
    other.Send("take 1");
    EXPECT_EQ(host.WaitFor("event 9 from 2"), "event 9 from 2");
    host.Send("owner 1");
    EXPECT_EQ(host.WaitFor("owner 1 "), "owner 1 2");
    other.Send("leave");
    EXPECT_EQ(host.WaitFor("event 9 from 1"), "event 9 from 1") << "the master takes the leaver's group";
    host.Send("owner 1");
    EXPECT_EQ(host.WaitFor("owner 1 "), "owner 1 1");
}

TEST_F(RelaySession, ALateJoinerOpensTheRunningGamesMapAndAnnouncesItselfOnceItHasLoaded) {
    ASSERT_NO_FATAL_FAILURE(WriteSave("-late.sav", R"({"Version":5,"MapName":"SpaceWorld"})"));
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

    const auto shows = [](ChildProcess& p, const std::string& guid, const char* answer) {
        return Eventually(p, "has " + guid, "has " + guid, "has " + guid + answer);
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
        return Eventually(p, "switch " + guid, "switch " + guid, "switch " + guid + answer);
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
    EXPECT_TRUE(Eventually(guest, "linked " + first + " " + second, "linked " + first, "linked " + first + " yes"));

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
    EXPECT_TRUE(Eventually(guest, "looks " + second, "looks ", looks));
    EXPECT_TRUE(Eventually(late, "looks " + second, "looks ", looks));

    host.Send("remove Switch -8 50");
    ASSERT_NE(host.WaitFor("removed "), "");
    EXPECT_TRUE(shows(guest, first, " no"));
    EXPECT_TRUE(shows(host, first, " no"));
}

// A Root's motion between processes: the owner streams it through the relay and the other
// follows it, a little behind, and comes to rest where the owner stopped it.
TEST_F(RelaySession, AMovingRootIsFollowedInAnotherProcess) {
    ASSERT_NO_FATAL_FAILURE(WriteSave("-motion.sav", ExampleSave::Example));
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

// Game time runs several times faster than the clock here, and so does the motion stream of every
// group: the relay takes as many more messages a second.
class FastRelaySession : public RelaySession {
protected:
    FastRelaySession() { relayArgs = {"--messages-per-second", "20000"}; }
};

// A late joiner gets the machines built before it came from the master's check: its summaries show
// every Root missing, the master answers each Root's data and chunks, and the later checks mend the
// rest until every player's summaries and hashes are the master's and a check gets no answer.
TEST_F(FastRelaySession, ALateJoinerShowsEveryMachineAfterOneCheckAndThenAgreesWithTheMaster) {
    ASSERT_NO_FATAL_FAILURE(WriteSave("-machines.sav", ExampleSave::Example));
    const auto level = SaveJson::ReadLevelSave(ExampleSave::Example);
    ASSERT_TRUE(level) << level.error;
    ASSERT_FALSE(level.value->DynamicRoots.empty());
    std::string numbered = "roots 0";
    for (size_t id = 1; id <= level.value->DynamicRoots.size(); ++id) numbered += " " + std::to_string(id);

    ChildProcess& host = Client("host");
    ChildProcess& guest = Client("guest");
    ChildProcess& late = Client("late");
    host.Send("create machines - " + save.string());
    ASSERT_EQ(host.WaitFor("state CreatedRoom"), "state CreatedRoom");
    guest.Send("join machines -");
    ASSERT_EQ(guest.WaitFor("state JoinedRoom"), "state JoinedRoom");
    host.Send("start");
    ASSERT_EQ(host.WaitFor("state GameStarted", 120), "state GameStarted");
    ASSERT_EQ(guest.WaitFor("state GameStarted", 120), "state GameStarted");

    // The late joiner opens the running game's map; none of the save's machines is there yet.
    // The master opens the room again as its game starts; a join the relay takes before that is
    // refused and tried again.
    std::string opened;
    for (int attempt = 0; attempt < 10 && opened != "state OpeningMap"; ++attempt) {
        late.Send("join machines -");
        ASSERT_EQ(late.WaitFor("state JoiningRoom"), "state JoiningRoom");
        opened = late.WaitFor("state ", 60);
        if (opened != "state OpeningMap") {
            ASSERT_EQ(late.WaitFor("state ConnectedToLobby"), "state ConnectedToLobby");
        }
    }
    ASSERT_EQ(opened, "state OpeningMap");
    late.Send("maploaded");
    ASSERT_EQ(late.WaitFor("state GameStarted", 60), "state GameStarted");
    EXPECT_EQ(host.WaitFor("ready 3"), "ready 3");
    late.Send("roots");
    EXPECT_EQ(late.WaitFor("roots"), "roots 0");

    // The check comes every 20 s of game time: the players run several frames a poll meanwhile.
    for (ChildProcess* p : {&host, &guest, &late}) p->Send("speed 4");
    EXPECT_EQ(late.WaitFor("event 45 from 1", 120).rfind("event 45 from 1", 0), 0u);
    EXPECT_EQ(host.WaitFor("event 46 from 3", 60), "event 46 from 3") << "the late joiner's summaries differ";
    EXPECT_TRUE(Eventually(late, "roots", "roots", numbered, 100)) << "every machine, those from before the join too";

    // What the first answers leave, later checks mend: items made from the master's data are
    // painted and set in a second pass, a Root's joint is restored once its carrier is there, wires
    // once both ends are, a controller's tasks once its wires are. Then a check finds the guest's
    // and the late joiner's summaries and hashes as the master's.
    std::string master;
    bool agreed = false;
    int checks = 1;
    while (!agreed && checks < 8) {
        ASSERT_EQ(late.WaitFor("event 45 from 1", 120).rfind("event 45 from 1", 0), 0u);
        ++checks;
        host.Send("check");
        master = host.WaitFor("check ");
        agreed = true;
        for (ChildProcess* p : {&guest, &late}) {
            p->Send("check");
            agreed = p->WaitFor("check ") == master && agreed;
        }
    }
    EXPECT_TRUE(agreed) << "after " << checks << " checks";
    EXPECT_NE(master.find(" 25:"), std::string::npos) << master;
    late.Send("roots");
    EXPECT_EQ(late.WaitFor("roots"), numbered);
    // Once in agreement, a check (after the answers to the last one are in) gets no answer.
    const auto asked = [&] {
        host.Send("actor");
        host.WaitFor("actor ");
        return std::count_if(host.seen().begin(), host.seen().end(),
                             [](const std::string& line) { return line.rfind("event 46 from 3", 0) == 0; });
    };
    ASSERT_EQ(late.WaitFor("event 45 from 1", 120).rfind("event 45 from 1", 0), 0u);
    const auto before = asked();
    ASSERT_EQ(late.WaitFor("event 45 from 1", 120).rfind("event 45 from 1", 0), 0u);
    late.Send("check");
    EXPECT_EQ(late.WaitFor("check "), master);
    EXPECT_EQ(asked(), before) << "a check that finds nothing gets no answer";
}

}  // namespace

