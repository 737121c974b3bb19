// One client of brickmor-relay driven by lines on stdin; prints each callback as a line.
// Used by the loopback tests: each process plays one player.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/net/EnetTransport.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/RealtimeListener.h"

namespace {

class Printer : public RealtimeListener {
public:
    explicit Printer(RealtimeClient& c) : c_(c) {}
    void OnConnectedToMaster() override { Say("master region " + c_.CloudRegion()); }
    void OnDisconnected(DisconnectCause cause) override { Say("disconnected " + std::string(DisconnectCauseName(cause))); }
    void OnJoinedLobby() override { Say("lobby"); }
    // Rooms r1 (listed) and r2 (removed) print as "rooms r1+ r2-".
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        std::string line = "rooms";
        for (const auto& r : rooms) line += " " + r.Name + (r.RemovedFromList ? "-" : "+");
        Say(line);
    }
    void OnCreatedRoom() override { Say("created"); }
    void OnCreateRoomFailed(short code, const std::string&) override { Say("create failed " + std::to_string(code)); }
    void OnJoinedRoom() override { Say("joined actor " + std::to_string(c_.LocalActor())); }
    void OnJoinRoomFailed(short code, const std::string&) override { Say("join failed " + std::to_string(code)); }
    void OnLeftRoom() override { Say("left"); }
    void OnPlayerEnteredRoom(const NetPlayer& p) override { Say("entered " + std::to_string(p.ActorNumber)); }
    void OnPlayerLeftRoom(const NetPlayer& p) override { Say("player left " + std::to_string(p.ActorNumber)); }
    void OnMasterClientSwitched(const NetPlayer& p) override { Say("master switched " + std::to_string(p.ActorNumber)); }
    void OnEvent(const NetEvent& e) override {
        if (e.Code == 3) {  // the motion stream is counted, not printed
            ++motion;
            return;
        }
        // A null pointer prints as "-", so a printed event line has a value field whatever the
        // payload holds.
        const std::int32_t* v = e.CustomData.Get<std::int32_t>();
        Say("event " + std::to_string(e.Code) + " from " + std::to_string(e.Sender) + " value " +
            (v ? std::to_string(*v) : std::string("-")));
    }
    // std::endl flushes, so a parent process reading through a pipe sees the line at once and not
    // when the buffer fills.
    static void Say(const std::string& line) { std::cout << line << std::endl; }

    long motion = 0;

private:
    RealtimeClient& c_;
};
// Set in main before the first command runs; the motion command reads through it without a null
// check.
Printer* gPrinter = nullptr;

// "others" leaves the options at their defaults. Text other than the three words must start with
// an actor number, since std::stoi throws otherwise: "2" targets actor 2.
RaiseEventOptions Receivers(const std::string& group) {
    RaiseEventOptions o;
    if (group == "all") o.Receivers = ReceiverGroup::All;
    else if (group == "master") o.Receivers = ReceiverGroup::MasterClient;
    else if (group != "others") o.TargetActors.push_back(std::stoi(group));
    return o;
}

// A motion stream in the making: groups messages of code 3 (unreliable, to the others) every twelfth
// of a second, each with the 69 bytes of a full snapshot, for a number of ticks (a late tick is caught
// up, so a busy machine sends the same messages).
struct Stream {
    // groups is the number of messages per tick; ticks counts down to zero as they are sent.
    int groups = 0, ticks = 0;
    std::chrono::steady_clock::time_point next;
    // Counts the messages RaiseEvent accepted, so the printed total can be below groups times
    // ticks.
    long sent = 0;
    bool on = false;
};
// There is one stream per process: a second stream command overwrites one that is still running.
Stream gStream;

// Called once per pass of the main loop and sends at most one tick, so commands and Service still
// get their turn while a backlog is caught up.
void StreamStep(RealtimeClient& client) {
    if (!gStream.on) return;
    // Tested before the clock, so the summary appears on the pass after the last tick without
    // waiting out another interval.
    if (gStream.ticks == 0) {
        gStream.on = false;
        Printer::Say("streamed " + std::to_string(gStream.sent));
        return;
    }
    if (std::chrono::steady_clock::now() < gStream.next) return;
    --gStream.ticks;
    // Counts on from the planned time, not from now, so delays do not add up. If the loop comes
    // back 250 ms after next, four ticks (at 0, 83, 167 and 250 ms) go out on consecutive passes.
    gStream.next += std::chrono::microseconds(1000000 / 12);
    const NetValue snapshot(NetBytes(69, std::uint8_t(0x5a)));
    for (int g = 0; g < gStream.groups; ++g)
        if (client.RaiseEvent(3, snapshot, RaiseEventOptions{}, SendMode::Unreliable)) ++gStream.sent;
}

// Returns false for quit alone, which ends the process. A call the client turns down prints
// "refused" and the command, and the loop goes on; an unknown or blank line does nothing and
// prints nothing.
bool Run(RealtimeClient& client, const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    bool ok = true;
    if (cmd == "connect") {
        std::string address, version, nick;
        in >> address >> version >> nick;
        client.NickName = nick;
        client.UserId = "uid-" + nick;
        ok = client.Connect(address, version);
    } else if (cmd == "lobby") {
        std::string name;
        in >> name;
        ok = client.JoinLobby(name);
    } else if (cmd == "create") {
        std::string name, secret, codes;
        // Read as an int and narrowed afterwards: extracting into a uint8_t would take a single
        // character, not a number.
        int max = 0;
        in >> name >> max >> secret >> codes;
        RoomOptions o;
        o.MaxPlayers = static_cast<std::uint8_t>(max);
        // Fields are split at whitespace and cannot be empty, so "-" stands for no secret; join
        // uses the same mark.
        if (secret != "-") o.Secret = secret;
        // "create r 4 - 5,7" makes codes 5 and 7 master-only. Leaving the field out gives no codes
        // either, because getline finds nothing in an empty string.
        if (codes != "-") {
            std::istringstream list(codes);
            for (std::string c; std::getline(list, c, ',');) o.MasterOnlyEventCodes.push_back(std::uint8_t(std::stoi(c)));
        }
        ok = client.CreateRoom(name, o, "onlineplaylobby");
    } else if (cmd == "join") {
        std::string name, secret;
        in >> name >> secret;
        ok = client.JoinRoom(name, secret == "-" ? "" : secret);
    } else if (cmd == "leave") {
        ok = client.LeaveRoom();
    } else if (cmd == "raise") {
        int code = 0, value = 0;
        // A mode other than "unreliable", or none, sends reliably. The flood command has the
        // opposite default.
        std::string group, mode;
        in >> code >> group >> value >> mode;
        ok = client.RaiseEvent(std::uint8_t(code), NetValue(std::int32_t(value)), Receivers(group),
                               mode == "unreliable" ? SendMode::Unreliable : SendMode::Reliable);
    } else if (cmd == "stream") {
        double seconds = 0;
        in >> gStream.groups >> seconds;
        // The first tick is due at once.
        gStream.next = std::chrono::steady_clock::now();
        // Rounds to the nearest tick: 0.1 s is 1.2 ticks and gives 1, 0.3 s is 3.6 and gives 4.
        gStream.ticks = int(seconds * 12 + 0.5);
        gStream.sent = 0;
        // Outside a room the stream does not start and the command is reported as refused.
        gStream.on = client.InRoom();
        ok = gStream.on;
    } else if (cmd == "flood") {
        int code = 0, count = 0;
        std::string mode;
        in >> code >> count >> mode;
        // Sends the whole count within one pass, with no Service call in between. The first
        // refusal stops it, and then "refused flood" is printed in place of the "flooded" line.
        for (int i = 0; i < count && ok; ++i)
            ok = client.RaiseEvent(std::uint8_t(code), NetValue(NetBytes(69, 1)), RaiseEventOptions{},
                                   mode == "reliable" ? SendMode::Reliable : SendMode::Unreliable);
        if (ok) Printer::Say("flooded " + std::to_string(count));
    } else if (cmd == "kick") {
        int actor = 0;
        in >> actor;
        ok = client.CloseConnection(actor);
    } else if (cmd == "players") {
        std::string line2 = "players";
        for (const auto& p : client.PlayerList()) line2 += " " + std::to_string(p.ActorNumber);
        Printer::Say(line2 + " master " + std::to_string(client.MasterClientActor()));
        return true;
    } else if (cmd == "motion") {
        Printer::Say("motion " + std::to_string(gPrinter->motion));
        return true;
    } else if (cmd == "disconnect") {
        client.Disconnect();
    } else if (cmd == "quit") {
        return false;
    }
    if (!ok) Printer::Say("refused " + cmd);
    return true;
}

}  // namespace

int main() {
    RealtimeClient client(std::make_unique<EnetTransport>());
    // Keeps a reference to the client, which therefore has to be constructed first.
    Printer printer(client);
    gPrinter = &printer;
    client.SetListener(&printer);
    std::string pending;
    for (;;) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        // The 1 ms timeout paces the loop: with no input it still reaches StreamStep and Service
        // about a thousand times a second.
        if (poll(&fd, 1, 1) > 0) {
            char buffer[4096];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            // Zero means stdin was closed, so the client also ends when the process feeding it
            // goes away.
            if (n <= 0) break;
            pending.append(buffer, std::size_t(n));
            // A read can end inside a line or hold several. After "lob" and then "by\nlea",
            // "lobby" runs and "lea" waits in pending for its rest.
            for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
                const std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                if (!Run(client, line)) {
                    client.Disconnect();
                    return 0;
                }
            }
        }
        StreamStep(client);
        client.Service();
    }
    client.Disconnect();
    return 0;
}
