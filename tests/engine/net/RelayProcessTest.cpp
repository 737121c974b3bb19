#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "tests/engine/net/GzipText.h"
#include "tests/engine/net/RelayClientFixture.h"

namespace fs = std::filesystem;

namespace {

// brickmor-relay on free loopback ports, with cheap password hashing.
class RelayProcess : public RelayClientFixture {
protected:
    RelayProcess() : RelayClientFixture("relay-test-") {}

    // Runs curl and returns its stdout.
    static std::string Curl(const std::string& args) {
        std::string out;
        FILE* p = popen(("curl -s " + args).c_str(), "r");
        if (!p) return out;
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        pclose(p);
        return out;
    }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = fs::temp_directory_path() / (storage.filename().string() + "-" + name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

};

TEST_F(RelayProcess, PlayersCreateJoinAndExchangeEventsInOrder) {
    ChildProcess& host = Client("host");
    ChildProcess& guest = Client("guest");
    ASSERT_NO_FATAL_FAILURE(CreateAndJoin(host, guest, "game"));
    ASSERT_EQ(host.WaitFor("entered"), "entered 2");
    for (int i = 0; i < 50; ++i) guest.Send("raise 12 all " + std::to_string(i) + " reliable");
    for (int i = 0; i < 50; ++i) {
        const std::string want = "event 12 from 2 value " + std::to_string(i);
        ASSERT_EQ(host.WaitFor("event 12"), want);
        ASSERT_EQ(guest.WaitFor("event 12"), want) << "All reaches the sender through the server, in order";
    }
}

TEST_F(RelayProcess, TheServerRefusesAWrongPasswordAndAFullRoom) {
    ChildProcess& host = Client("host");
    ChildProcess& guest = Client("guest");
    ChildProcess& third = Client("third");
    host.Send("create locked 2 salt01pw -");
    ASSERT_EQ(host.WaitFor("joined"), "joined actor 1");
    guest.Send("join locked salt01nope");
    EXPECT_EQ(guest.WaitFor("join failed"), "join failed 5");
    third.Send("join locked salt01pw");
    ASSERT_EQ(third.WaitFor("joined"), "joined actor 2");
    guest.Send("join locked salt01pw");
    EXPECT_EQ(guest.WaitFor("join failed"), "join failed 3") << "full with two players";
}

TEST_F(RelayProcess, OnlyTheMasterKicksAndRaisesMasterOnlyCodes) {
    ChildProcess& host = Client("host");
    ChildProcess& guest = Client("guest");
    ChildProcess& third = Client("third");
    host.Send("create game 8 - 0,2");
    ASSERT_EQ(host.WaitFor("joined"), "joined actor 1");
    guest.Send("join game -");
    ASSERT_EQ(guest.WaitFor("joined"), "joined actor 2");
    third.Send("join game -");
    ASSERT_EQ(third.WaitFor("joined"), "joined actor 3");
    ASSERT_EQ(host.WaitFor("entered 3"), "entered 3");

    guest.Send("kick 3");
    guest.Send("raise 0 all 7 reliable");
    guest.Send("raise 9 all 8 reliable");  // a marker behind the refused requests
    ASSERT_EQ(third.WaitFor("event"), "event 9 from 2 value 8") << "the master-only code 0 was dropped";
    third.Send("players");
    EXPECT_EQ(third.WaitFor("players"), "players 1 2 3 master 1") << "the guest's kick was refused";

    host.Send("kick 3");
    EXPECT_EQ(third.WaitFor("left"), "left");
    EXPECT_EQ(third.WaitFor("disconnected"), "disconnected Kicked");
    EXPECT_EQ(guest.WaitFor("player left"), "player left 3");
}

TEST_F(RelayProcess, AHostStreamingAThousandGroupsStaysAndAFloodOfOtherCodesIsCutOff) {
    ChildProcess& host = Client("host");
    ChildProcess& guest = Client("guest");
    ASSERT_NO_FATAL_FAILURE(CreateAndJoin(host, guest, "game"));
    // 1,000 moving groups, each its own code-3 message 12 times a second: 12,000 messages a second,
    // six times the ordinary message rate.
    host.Send("stream 1000 1.5");
    ASSERT_EQ(host.WaitFor("streamed"), "streamed 18000");
    host.Send("raise 12 others 1 reliable");
    ASSERT_EQ(guest.WaitFor("event 12"), "event 12 from 1 value 1") << "the host is still in the room";
    guest.Send("motion");
    const std::string motion = guest.WaitFor("motion ");
    ASSERT_FALSE(motion.empty());
    EXPECT_GT(std::stol(motion.substr(7)), 1000) << "the stream reached the guest (unreliable: some may be lost)";
    EXPECT_EQ(host.seen().end(), std::find_if(host.seen().begin(), host.seen().end(),
                                              [](const std::string& l) { return l.rfind("disconnected", 0) == 0; }));

    // Reliable, so none is lost on the way and the relay sees them all.
    guest.Send("flood 4 20000 reliable");
    EXPECT_EQ(guest.WaitFor("disconnected"), "disconnected MessageRateExceeded") << "any other code counts as before";
    EXPECT_EQ(host.WaitFor("player left"), "player left 2");
}

TEST_F(RelayProcess, TheSaveEndpointKeepsGzipUploadsAndServesThemBack) {
    const std::string save = GzipText(R"({"version":5,"roots":[]})");
    const fs::path file = Write("My Level_5.txt", save);
    const auto answer = nlohmann::json::parse(
        Curl("-F 'uploaded_file=@" + file.string() + ";type=application/octet-stream' " + uploadUrl));
    ASSERT_EQ(answer.value("error", "?"), "");
    const std::string url = answer.at("url");
    EXPECT_EQ(url.find("My Level"), std::string::npos) << "the sent name is never used";
    EXPECT_EQ(Curl("'" + url + "'"), save) << "the same bytes come back";

    const fs::path plain = Write("plain.txt", "not compressed at all, just text");
    EXPECT_NE(nlohmann::json::parse(Curl("-F 'uploaded_file=@" + plain.string() + "' " + uploadUrl)).value("error", ""), "");
    const auto two = nlohmann::json::parse(
        Curl("-F 'uploaded_file=@" + file.string() + "' -F 'extra=@" + file.string() + "' " + uploadUrl));
    EXPECT_NE(two.value("error", ""), "") << "a second part is refused";
    EXPECT_EQ(two.value("url", "?"), "");
    const fs::path truncated = Write("cut.gz", save.substr(0, save.size() - 6));
    EXPECT_NE(nlohmann::json::parse(Curl("-F 'uploaded_file=@" + truncated.string() + "' " + uploadUrl)).value("error", ""), "");

    const std::string base = url.substr(0, url.rfind('/') + 1);
    EXPECT_EQ(Curl("-o /dev/null -w '%{http_code}' '" + base + "00000000000000000000000000000000.gz'"), "404")
        << "only drawn names are served";
    EXPECT_EQ(Curl("--path-as-is -o /dev/null -w '%{http_code}' '" + base + "../../etc/passwd'"), "404");
    for (const char* name : {"My Level_5.txt", "plain.txt", "cut.gz"}) fs::remove(Write(name, ""));
}

}  // namespace
