/*
 * Runs a relay child process for the length of one test and turns its startup output into the
 * address and upload URL a test connects to. SetUp builds the argument list and waits for two
 * announcements in turn; TearDown ends the processes and then deletes the storage folder. A
 * derived fixture changes the relay's options by filling relayArgs before SetUp reads it.
 */
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/net/ChildProcess.h"

// brickmor-relay (BRICKMOR_RELAY_EXE) on free loopback ports with cheap password hashing and a storage
// folder of its own; the clients a test starts are ended before the relay.
class RelayServerFixture : public ::testing::Test {
protected:
    explicit RelayServerFixture(std::string storagePrefix) : storagePrefix_(std::move(storagePrefix)) {}

    void SetUp() override {
        // The process id and a random number keep the folders of parallel runs and successive
        // tests apart.
        storage = std::filesystem::temp_directory_path() /
                  (storagePrefix_ + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        std::vector<std::string> args{BRICKMOR_RELAY_EXE, "--port",       "0", "--http-port", "0",     "--storage",
                                      storage.string(),   "--hash-ops",   "1", "--hash-mem-kib", "8", "--region",
                                      "test"};
        args.insert(args.end(), relayArgs.begin(), relayArgs.end());
        relay = std::make_unique<ChildProcess>(args, true);
        const std::string listening = relay->WaitFor("relay listening on ");
        // Must stay ahead of the substr below, which throws on an empty string because the prefix
        // is longer.
        ASSERT_FALSE(listening.empty()) << "the relay did not start";
        address = listening.substr(std::string("relay listening on ").size());
        // With no space in the line, find returns npos and the whole rest is kept.
        address = address.substr(0, address.find(' '));
        const std::string endpoint = relay->WaitFor("save endpoint on ");
        ASSERT_FALSE(endpoint.empty());
        uploadUrl = endpoint.substr(std::string("save endpoint on ").size());
    }
    void TearDown() override {
        clients.clear();
        relay.reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::filesystem::remove_all(storage, ec);
    }

    std::vector<std::string> relayArgs;  // more options, set before SetUp
    std::filesystem::path storage;
    std::string address, uploadUrl;
    std::unique_ptr<ChildProcess> relay;
    std::vector<std::unique_ptr<ChildProcess>> clients;

private:
    std::string storagePrefix_;
};
