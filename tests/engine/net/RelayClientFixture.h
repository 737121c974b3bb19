#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/net/RelayServerFixture.h"

// brickmor-relay with players of relay_test_client (BRICKMOR_RELAY_CLIENT_EXE), one process each.
class RelayClientFixture : public RelayServerFixture {
protected:
    using RelayServerFixture::RelayServerFixture;

    // A player connected and on the master.
    ChildProcess& Client(const std::string& nick) {
        clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{BRICKMOR_RELAY_CLIENT_EXE}));
        ChildProcess& c = *clients.back();
        c.Send("connect " + address + " 1.0 " + nick);
        EXPECT_EQ(c.WaitFor("master"), "master region test");
        return c;
    }
    // The host creates the room (secret "-" for none), the guest joins: actors 1 and 2.
    static void CreateAndJoin(ChildProcess& host, ChildProcess& guest, const std::string& room,
                              const std::string& secret = "-") {
        host.Send("create " + room + " 4 " + secret + " -");
        ASSERT_EQ(host.WaitFor("joined"), "joined actor 1");
        guest.Send("join " + room + " " + secret);
        ASSERT_EQ(guest.WaitFor("joined"), "joined actor 2");
    }
};
