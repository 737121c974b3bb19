#pragma once
#include <string>
#include <vector>

#include "engine/net/RealtimeClient.h"
#include "engine/net/RealtimeListener.h"

// Writes every callback as one line, so tests can check order across events and notices.
class RecordingListener : public RealtimeListener {
public:
    explicit RecordingListener(RealtimeClient* client = nullptr) : client_(client) {}
    std::vector<std::string> log;
    std::vector<NetEvent> events;
    std::vector<RoomInfo> rooms;  // every entry of every update, in order
    int masterSeenOnLeft = -1;
    DisconnectCause cause = DisconnectCause::None;
    short lastFailure = 0;

    void OnConnectedToMaster() override { log.push_back("master"); }
    void OnDisconnected(DisconnectCause c) override {
        cause = c;
        log.push_back("disconnected " + std::string(DisconnectCauseName(c)));
    }
    void OnJoinedLobby() override { log.push_back("lobby"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& list) override {
        std::string line = "rooms";
        for (const auto& r : list) {
            line += " " + r.Name + (r.RemovedFromList ? "-" : "+");
            rooms.push_back(r);
        }
        log.push_back(line);
    }
    void OnCreatedRoom() override { log.push_back("created"); }
    void OnCreateRoomFailed(short code, const std::string&) override {
        lastFailure = code;
        log.push_back("create failed " + std::to_string(code));
    }
    void OnJoinedRoom() override { log.push_back("joined"); }
    void OnJoinRoomFailed(short code, const std::string&) override {
        lastFailure = code;
        log.push_back("join failed " + std::to_string(code));
    }
    void OnLeftRoom() override { log.push_back("left"); }
    void OnPlayerEnteredRoom(const NetPlayer& p) override { log.push_back("entered " + std::to_string(p.ActorNumber)); }
    void OnPlayerLeftRoom(const NetPlayer& p) override {
        if (client_) masterSeenOnLeft = client_->MasterClientActor();
        log.push_back("player left " + std::to_string(p.ActorNumber));
    }
    void OnMasterClientSwitched(const NetPlayer& p) override {
        log.push_back("master switched " + std::to_string(p.ActorNumber));
    }
    void OnRoomPropertiesUpdate(const NetMap& changed) override {
        std::string line = "props";
        for (const auto& [k, v] : changed) line += " " + k;
        log.push_back(line);
    }
    void OnEvent(const NetEvent& e) override {
        events.push_back(e);
        log.push_back("event " + std::to_string(e.Code) + " from " + std::to_string(e.Sender));
    }
    bool Has(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }

private:
    RealtimeClient* client_;
};
