#pragma once

#include <memory>
#include <optional>
#include <string>

#include "online/session/OnlineSessionArgs.h"
#include "online/session/states/ListeningState.h"

// UploadingSave: uploads the record's save, then creates the room with its address.
class OnlinePlayUploadSaveState final : public ListeningState {
public:
    void Enter(const EventArgs& args) override;
    void Exit() override;

    // The endpoint's answer: the address, or none after logging why.
    static std::optional<std::string> ReadResult(const std::string& answer);

    std::shared_ptr<CreateRoomEventArgs> CreateRoomArgs;  // none outside the state
};
