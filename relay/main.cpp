// brickmor-relay: lobbies and rooms over ENet (UDP) and the room-save upload over HTTP.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/net/server/RelayServer.h"

namespace {

// Does not own the server, which lives on main's stack. It is set only between a successful start
// and the return of Run.
RelayServer* gServer = nullptr;

// A signal handler takes no context argument, so it reaches the server through the global. The
// null test covers a signal that arrives after main has cleared it.
void OnSignal(int) {
    if (gServer) gServer->Stop();
}

// The defaults quoted here are plain text, separate from the values RelayServerOptions starts
// with, so a changed default has to be edited in both places.
const char* kHelp = R"(usage: brickmor-relay [options]
  --address IP             listen address (default 127.0.0.1)
  --port N                 UDP port of the room service; 0 picks a free one (default 5055)
  --region NAME            region name reported to clients (default local)
  --storage DIR            folder of uploaded room saves; turns the save endpoint on
  --http-port N            TCP port of the save endpoint; 0 picks a free one (default 8080)
  --public-url URL         base of the addresses the endpoint returns (default http://ADDRESS:PORT)
  --max-clients N          connections at once (default 1024)
  --max-clients-per-address N  connections from one address (default 64)
  --max-queued-bytes N     bytes waiting for one client's acknowledgement before it is dropped
                           (default 67108864)
  --max-rooms N            rooms at once (default 1000)
  --max-frame-bytes N      largest frame a client may send (default 2097152)
  --messages-per-second N  per client (default 2000)
  --bytes-per-second N     per client (default 8388608)
  --motion-bytes-per-second N  per client, of the unreliable motion stream, which counts apart
                           (default 4194304)
  --max-upload-bytes N     largest save upload (default 16777216)
  --max-storage-bytes N    all stored saves together (default 1073741824)
  --max-storage-per-address N  the saves one address has stored (default 134217728)
  --save-lifetime-seconds N  a stored save is deleted after this (default 86400)
  --upload-connections-per-address N  HTTP connections from one address (default 4)
  --request-seconds N      the longest an HTTP request may take (default 120)
  --min-upload-rate N      bytes a second an upload must keep after a grace of a quarter of
                           --request-seconds, at most 10 s (default 4096)
  --hash-ops N             password hashing passes (default 2)
  --hash-mem-kib N         password hashing memory in KiB (default 65536)
  --help                   this text
)";

// True only for a plain decimal number from 0 to max. A number above max is still written to out,
// so callers must use out only after a true result.
bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long& out) {
    // std::stoull alone would accept more: it skips leading spaces, wraps "-1" to a huge value and
    // reads "12ms" as 12. Letting only digits through rules these out.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // Digits alone can still overflow: 99999999999999999999 does not fit 64 bits, and std::stoull
    // throws for it.
    try {
        out = std::stoull(text);
    } catch (...) {
        return false;
    }
    return out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    RelayServerOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested before the value check because help takes no value. Options are read in order, so
        // anything after it is not looked at, and in "--port --help" the second word is taken as
        // the port's value and refused.
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        // This comes before the name is looked up, so an unknown option in last place is also told
        // that it needs a value.
        if (i + 1 >= argc) {
            std::cerr << "brickmor-relay: " << arg << " needs a value (see --help)\n";
            return 2;
        }
        // Steps past the value here, so that the loop's own increment lands on the next option.
        const std::string value = argv[++i];
        unsigned long long n = 0;
        // Called only from the branches of numeric options, so text values are never parsed. A bad
        // value ends the process with status 2 before any server object exists.
        auto number = [&](unsigned long long max) {
            if (!ParseNumber(value, max, n)) {
                std::cerr << "brickmor-relay: bad value for " << arg << ": " << value << "\n";
                std::exit(2);
            }
            return n;
        };
        if (arg == "--address") o.address = value;
        else if (arg == "--port") o.port = static_cast<std::uint16_t>(number(65535));
        else if (arg == "--region") o.region = value;
        else if (arg == "--storage") o.storageDir = value;
        else if (arg == "--http-port") o.httpPort = static_cast<std::uint16_t>(number(65535));
        else if (arg == "--public-url") o.publicUrl = value;
        else if (arg == "--max-clients") o.maxClients = number(4095);
        else if (arg == "--max-clients-per-address") o.maxClientsPerAddress = number(4095);
        else if (arg == "--max-queued-bytes") o.maxQueuedBytes = number(1ull << 40);
        else if (arg == "--motion-bytes-per-second") o.limits.motionBytesPerSecond = double(number(1ull << 40));
        else if (arg == "--max-storage-per-address") o.maxStorageBytesPerAddress = number(1ull << 50);
        else if (arg == "--save-lifetime-seconds") o.saveLifetimeSeconds = double(number(100ull * 365 * 86400));
        else if (arg == "--upload-connections-per-address") o.uploadConnectionsPerAddress = unsigned(number(1024));
        else if (arg == "--request-seconds") o.requestSeconds = double(number(86400));
        else if (arg == "--min-upload-rate") o.minUploadBytesPerSecond = double(number(1ull << 40));
        else if (arg == "--max-rooms") o.limits.maxRooms = static_cast<int>(number(1000000));
        else if (arg == "--max-frame-bytes") o.limits.maxFrameBytes = number(64u << 20);
        else if (arg == "--messages-per-second") o.limits.messagesPerSecond = double(number(100000000));
        else if (arg == "--bytes-per-second") o.limits.bytesPerSecond = double(number(1ull << 40));
        else if (arg == "--max-upload-bytes") o.maxUploadBytes = number(1ull << 32);
        else if (arg == "--max-storage-bytes") o.maxStorageBytes = number(1ull << 50);
        else if (arg == "--hash-ops") o.limits.hashOpsLimit = number(100);
        else if (arg == "--hash-mem-kib") o.limits.hashMemLimit = number(4u << 20) * 1024;
        else {
            std::cerr << "brickmor-relay: unknown option " << arg << " (see --help)\n";
            return 2;
        }
    }
    RelayServer server(o);
    std::string error;
    // Status 1 means the server could not start; status 2 is kept for command line mistakes.
    if (!server.Start(&error)) {
        std::cerr << "brickmor-relay: " << error << "\n";
        return 1;
    }
    // Set before the handlers are installed, so that the first signal they catch already finds the
    // server.
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Prints the server's port rather than the option's, since port 0 asks for a free one.
    // std::endl flushes, so a program reading through a pipe gets the line at once.
    std::cout << "relay listening on " << o.address << ":" << server.port() << " region " << o.region << std::endl;
    if (server.httpPort())
        std::cout << "save endpoint on http://" << o.address << ":" << server.httpPort() << "/onlineplay/upload.php"
                  << std::endl;
    server.Run();
    // Cleared before the server is destroyed at the end of main, so a late signal finds null
    // instead of a dead object.
    gServer = nullptr;
    return 0;
}
